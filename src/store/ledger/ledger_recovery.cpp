#include "store/ledger/ledger_recovery.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <set>

#include "store/ledger/ledger_members.h"

namespace pdv::store {

namespace {

std::string time_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// The sales columns to bring over and how many: the members the damaged table has (one written
// by an older terminal lacks the later ones), or all of them when its columns cannot be read.
std::pair<std::string, int> sales_columns(sqlite_db& from) {
  std::set<std::string> present;
  if (auto names = from.prepare("SELECT name FROM pragma_table_info('sales')"))
    while (true) {
      auto row = names.value().step();
      if (!row || !row.value()) break;
      present.insert(names.value().text(0));
    }
  std::string columns = "account, order_id";
  int count = 2;
  for (const auto& member : ledger_members()) {
    if (!present.empty() && !present.contains(member.name)) continue;
    columns += ", \"" + std::string(member.name) + "\"";
    ++count;
  }
  return {columns, count};
}

// The highest rowid worth asking for in `table`: its largest, when that can still be read, else
// one a 32-byte slice of the file (no row of the ledger is that small).
std::int64_t rowid_bound(sqlite_db& from, const std::string& table,
                         const std::filesystem::path& file) {
  auto largest = from.text_of("SELECT max(rowid) FROM " + table);
  if (largest && !largest.value().empty()) return std::stoll(largest.value());
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  return error ? 0 : static_cast<std::int64_t>(std::min<std::uintmax_t>(size / 32, 10'000'000));
}

// Copies `table`'s rows from `from` into `into` one by one by rowid: a lookup that meets a
// damaged page fails alone, and every row on a path of readable pages comes over. Counts what
// landed per account (column 0).
std::map<std::string, std::size_t> copy_rows(sqlite_db& from, sqlite_db& into,
                                             const std::filesystem::path& file,
                                             const std::string& table, const std::string& columns,
                                             int column_count) {
  std::map<std::string, std::size_t> landed;
  auto select = from.prepare("SELECT " + columns + " FROM " + table + " WHERE rowid = ?");
  std::string marks = "?";
  for (int c = 1; c < column_count; ++c) marks += ", ?";
  auto insert =
      into.prepare("INSERT OR IGNORE INTO " + table + " (" + columns + ") VALUES (" + marks + ")");
  if (!select || !insert) return landed;
  sqlite3_stmt* in = select.value().handle();
  sqlite3_stmt* out = insert.value().handle();
  const std::int64_t bound = rowid_bound(from, table, file);
  for (std::int64_t rowid = 1; rowid <= bound; ++rowid) {
    sqlite3_reset(in);
    sqlite3_bind_int64(in, 1, rowid);
    if (sqlite3_step(in) != SQLITE_ROW) continue;
    for (int c = 0; c < column_count; ++c)
      sqlite3_bind_value(out, c + 1, sqlite3_column_value(in, c));
    const int stepped = sqlite3_step(out);
    sqlite3_reset(out);
    if (stepped == SQLITE_DONE && sqlite3_changes(into.handle()) > 0)
      ++landed[select.value().text(0)];
  }
  return landed;
}

// The ledger's page size: SQLite's default, which the ledger never changes.
constexpr std::uintmax_t page_size = 4096;
constexpr char header_magic[] = "SQLite format 3";

bool has_sound_header(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char start[18] = {};
  in.read(start, sizeof start);
  return in && std::equal(header_magic, header_magic + 16, start) &&
         static_cast<unsigned char>(start[16]) == 0x10 && start[17] == 0;
}

void put_u32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// A copy of `file` with a new 100-byte database header (a rollback-journal file of the ledger's
// page size, as many pages as the file holds, no free list): the first page's table of tables
// starts after it, so a file whose header alone was lost reads again. Empty when not made.
std::filesystem::path copy_with_new_header(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size < page_size) return {};
  const std::filesystem::path copy = file.string() + ".header-rebuilt";
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, error);
  if (error) return {};
  std::string header(100, '\0');
  std::copy(header_magic, header_magic + 16, header.begin());
  header[16] = 0x10;            // 4096, big-endian
  header[18] = header[19] = 1;  // rollback journal: the copy has no -wal
  header[21] = 64;
  header[22] = header[23] = 32;
  put_u32(header, 24, 1);  // change counter, and (92) the version it is valid for
  put_u32(header, 28, static_cast<std::uint32_t>((size + page_size - 1) / page_size));
  put_u32(header, 40, 1);  // schema cookie
  put_u32(header, 44, 4);  // schema format
  put_u32(header, 56, 1);  // UTF-8
  put_u32(header, 92, 1);
  put_u32(header, 96, SQLITE_VERSION_NUMBER);
  std::fstream out(copy, std::ios::binary | std::ios::in | std::ios::out);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  if (!out) {
    std::filesystem::remove(copy, error);
    return {};
  }
  return copy;
}

std::map<std::string, std::size_t> read_rows_of(const std::filesystem::path& damaged,
                                                sqlite_db& into) {
  // Opened as a database of its own: its -wal beside it holds committed changes too.
  auto from = sqlite_db::open(damaged, false);
  if (!from) return {};
  sqlite3_busy_timeout(from.value().handle(), 1000);
  // Lets SQLite read a file shorter than its header says (cut short) instead of refusing it
  // whole; nothing is written through this connection.
  from.value().exec("PRAGMA writable_schema = ON");
  // One transaction: one fsync for the lot, not one a row.
  auto transaction = sqlite_transaction::begin(into);
  if (!transaction) return {};
  const auto [columns, count] = sales_columns(from.value());
  auto landed = copy_rows(from.value(), into, damaged, "sales", columns, count);
  copy_rows(from.value(), into, damaged, "sale_codes", R"(account, code, "key")", 3);
  if (!transaction.value().commit()) return {};
  return landed;
}

}  // namespace

result<std::filesystem::path> keep_ledger_aside(const std::filesystem::path& file) {
  const auto dir = file.parent_path();
  std::filesystem::path aside = dir / ("ledger.damaged-" + time_stamp() + ".sqlite3");
  for (int n = 2; std::filesystem::exists(aside); ++n)
    aside = dir / ("ledger.damaged-" + time_stamp() + "-" + std::to_string(n) + ".sqlite3");
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  if (error) return fail("cannot keep the damaged ledger aside: " + error.message());
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::filesystem::path beside = file.string() + suffix;
    if (std::filesystem::exists(beside, error))
      std::filesystem::rename(beside, aside.string() + suffix, error);
  }
  return aside;
}

std::map<std::string, std::size_t> bring_rows_over(sqlite_db& into,
                                                   const std::filesystem::path& damaged) {
  if (has_sound_header(damaged)) return read_rows_of(damaged, into);
  const auto rebuilt = copy_with_new_header(damaged);
  if (rebuilt.empty()) return {};
  auto landed = read_rows_of(rebuilt, into);
  std::error_code ignored;
  std::filesystem::remove(rebuilt, ignored);
  for (const char* suffix : {"-journal", "-wal", "-shm"})
    std::filesystem::remove(rebuilt.string() + suffix, ignored);
  return landed;
}

}  // namespace pdv::store

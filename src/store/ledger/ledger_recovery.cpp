#include "store/ledger/ledger_recovery.h"

#include <glib.h>

#include <ctime>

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

// The SQL that `.recover` writes for what it could read of `damaged`; empty without the shell.
std::string recovered_sql(const std::filesystem::path& damaged) {
  const gchar* argv[] = {"sqlite3", damaged.c_str(), ".recover", nullptr};
  gchar* out = nullptr;
  gint wait_status = 0;
  GError* failure = nullptr;
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr,
                    static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                    nullptr, nullptr, &out, nullptr, &wait_status, &failure)) {
    g_warning("the sqlite3 shell could not be run to recover the ledger: %s",
              failure ? failure->message : "?");
    g_clear_error(&failure);
    return {};
  }
  std::string sql = out ? out : "";
  g_free(out);
  return sql;
}

std::string sales_columns() {
  std::string columns = "account, order_id";
  for (const auto& member : ledger_members()) columns += ", \"" + std::string(member.name) + "\"";
  return columns;
}

// Copies the rows `select_sql` reads in `from` with `insert_sql` into `into`, value for value;
// stops at the first row that cannot be read. Counts what landed per account (column 0).
std::map<std::string, std::size_t> copy_rows(sqlite_db& from, sqlite_db& into,
                                             const std::string& select_sql,
                                             const std::string& insert_sql) {
  std::map<std::string, std::size_t> landed;
  auto select = from.prepare(select_sql);
  auto insert = into.prepare(insert_sql);
  if (!select || !insert) return landed;
  sqlite3_stmt* in = select.value().handle();
  sqlite3_stmt* out = insert.value().handle();
  while (sqlite3_step(in) == SQLITE_ROW) {
    const int columns = sqlite3_column_count(in);
    for (int c = 0; c < columns; ++c) sqlite3_bind_value(out, c + 1, sqlite3_column_value(in, c));
    const int stepped = sqlite3_step(out);
    sqlite3_reset(out);
    if (stepped == SQLITE_DONE && sqlite3_changes(into.handle()) > 0)
      ++landed[select.value().text(0)];
  }
  return landed;
}

std::map<std::string, std::size_t> copy_ledger(sqlite_db& from, sqlite_db& into) {
  // One transaction: one fsync for the lot, not one a row.
  auto transaction = sqlite_transaction::begin(into);
  if (!transaction) return {};
  const std::string columns = sales_columns();
  std::string marks = "?";
  for (std::size_t c = 1, n = ledger_members().size() + 2; c < n; ++c) marks += ", ?";
  auto landed = copy_rows(from, into, "SELECT " + columns + " FROM sales",
                          "INSERT OR IGNORE INTO sales (" + columns + ") VALUES (" + marks + ")");
  copy_rows(from, into, R"(SELECT account, code, "key" FROM sale_codes)",
            R"(INSERT OR IGNORE INTO sale_codes (account, code, "key") VALUES (?, ?, ?))");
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
  const std::string sql = recovered_sql(damaged);
  if (!sql.empty()) {
    auto scratch = sqlite_db::open(":memory:");
    if (scratch) {
      // What could not be read is left out; the rest of the script still runs.
      scratch.value().exec(sql);
      scratch.value().exec("COMMIT");
      auto landed = copy_ledger(scratch.value(), into);
      if (!landed.empty()) return landed;
    }
  }
  auto read_only = sqlite_db::open_read_only(damaged);
  if (!read_only) return {};
  return copy_ledger(read_only.value(), into);
}

}  // namespace pdv::store

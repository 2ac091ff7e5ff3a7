/*
 * Keeps each account's sales in one SQLite database and keeps print changes in memory while the
 * disk refuses them. Public calls that need the database take the mutex, then get the connection,
 * which is opened, rebuilt or migrated on first use. Kept print changes wait in a queue that is
 * written in order, by later calls or by a background thread, and reads of sales lay them over the
 * stored rows. Private helpers rely on the mutex already being held by their caller.
 */
#include "store/ledger/sales_ledger.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "store/atomic_file.h"
#include "store/ledger/journal_migration.h"
#include "store/ledger/ledger_file.h"
#include "store/ledger/ledger_members.h"
#include "store/ledger/ledger_recovery.h"
#include "store/ledger/ledger_rows.h"
#include "store/ledger/ledger_schema.h"
#include "store/ledger/offline_reserve_store.h"
#include "store/ledger/open_sales.h"

namespace pdv::store {

namespace {

constexpr const char* no_account = "no account given for the ledger";
constexpr const char* not_in_ledger = "the sale is not in the ledger";

std::int64_t millis_since_epoch(std::chrono::system_clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

// The members a print change writes over `entry`, with the sale's key.
json members_of_print_change(const json& entry, const print_change& change) {
  // The result holds only what changes, not the whole entry; the key tells the writer which sale
  // it belongs to.
  json members{{"key", change.key}};
  if (change.count_reprint) {
    // A missing or non-numeric count starts from 0, so the first reprint gives 1 and a stored 2
    // gives 3. The count depends on `entry`, which must therefore be the sale's latest state.
    const auto& count = entry.value("reprints", json());
    members["reprints"] = (count.is_number() ? count.get<std::int64_t>() : 0) + 1;
    members["lastReprintAt"] = change.at;
  }
  // With `set_if_unprinted`, a sale that already has a printedAt keeps its members as they are; a
  // reprint counted above is still part of the result.
  if (!change.set_if_unprinted || entry.value("printedAt", json()).is_null())
    for (const auto& [name, value] : change.set.items()) members[name] = value;
  return members;
}

// Lays `members` over an entry in memory. A null removes the member instead of storing null, so
// later checks see it as absent.
void merge_members(json& entry, const json& members) {
  for (const auto& [name, value] : members.items()) {
    if (value.is_null())
      entry.erase(name);
    else
      entry[name] = value;
  }
}

// Sums reais in cents, so a day's total is what the receipts add up to.
json reais_of_cents(std::int64_t cents) {
  // Whole amounts stay integers: 12300 cents give 123, while 12345 give 123.45.
  if (cents % 100 == 0) return cents / 100;
  return static_cast<double>(cents) / 100.0;
}

// Groups paid sales by payment method; other statuses count neither as sales nor as money. The
// map's order makes the methods come out sorted by name.
json day_totals(const json& entries) {
  struct sum {
    std::int64_t sales = 0;
    std::int64_t cents = 0;
  };
  std::map<std::string, sum> by_method;
  for (const auto& entry : entries) {
    if (entry.value("status", json()) != "paid") continue;
    const auto& method = entry.value("paymentMethod", json());
    const auto& total = entry.value("total", json());
    // A sale whose method is missing or not text is summed under the empty name, so it still shows
    // in the day's totals.
    auto& s = by_method[method.is_string() ? method.get<std::string>() : std::string()];
    ++s.sales;
    // Rounding is needed because 19.99 * 100 falls just below 1999 in floating point, and plain
    // truncation would lose a cent. A sale without a numeric total is counted but adds nothing.
    if (total.is_number()) s.cents += std::llround(total.get<double>() * 100.0);
  }
  json totals = json::array();
  for (const auto& [method, s] : by_method)
    totals.push_back(
        {{"paymentMethod", method}, {"sales", s.sales}, {"total", reais_of_cents(s.cents)}});
  return totals;
}

// Steps an already bound query to its end. An error midway discards the rows read so far, so a
// caller never takes a partial list for a full one.
result<json> entries_of(sqlite_statement& query) {
  json entries = json::array();
  for (;;) {
    auto row = query.step();
    if (!row) return fail(row.error_text());
    if (!row.value()) return entries;
    entries.push_back(entry_of_row(query));
  }
}

// Writes one row per account with its count of rescued sales, inside the transaction the caller
// has begun. The first failed insert ends it, and the caller then returns without committing.
status record_recoveries(sqlite_db& db, const std::map<std::string, std::size_t>& rows,
                         std::int64_t at, const std::string& kept_as) {
  auto insert =
      db.prepare("INSERT INTO recoveries (account, at, rows, kept_as) VALUES (?, ?, ?, ?)");
  if (!insert) return fail(insert.error_text());
  // Nothing readable: the damage is told to every account.
  if (rows.empty())
    return insert.value().bind(1, "").bind(2, at).bind(3, std::int64_t{0}).bind(4, kept_as).run();
  for (const auto& [account, count] : rows)
    if (auto run = insert.value()
                       .bind(1, account)
                       .bind(2, at)
                       .bind(3, static_cast<std::int64_t>(count))
                       .bind(4, kept_as)
                       .run();
        !run)
      return run;
  return ok();
}

}  // namespace

// The thread starts in the body, once the members it uses are initialised. It sleeps until a print
// change is kept, so starting it does not open the database.
sales_ledger::sales_ledger(std::filesystem::path data_dir)
    : m_data_dir(std::move(data_dir)),
      m_opened_at_ms(millis_since_epoch(std::chrono::system_clock::now())) {
  // The database opens on the first call that needs it: a `pdv invoke` of another command never
  // pays for the file's check and the tables' update.
  m_retrier = std::jthread([this](std::stop_token stop) { retry_kept_changes(stop); });
}

sales_ledger::~sales_ledger() {
  // The stop request also wakes the thread from its waits, which take the stop token. Joining here
  // ensures it no longer uses the mutex, the queue or the database when they are destroyed.
  m_retrier.request_stop();
  if (m_retrier.joinable()) m_retrier.join();
}

std::filesystem::path sales_ledger::file() const {
  return m_data_dir / ledger_file_name;
}

namespace {

// The rows of the damaged ledger `kept_as` brought into the new one `db`, and the recovery
// recorded for ledger_status.
pdv::status rebuild_from(sqlite_db& db, const std::filesystem::path& kept_as) {
  // The new file needs its tables before rows can be copied in. The transaction begun further down
  // covers only the recovery records, and any failure returned here makes open_database put the
  // damaged file back.
  if (auto migrated = migrate_ledger_schema(db); !migrated) return migrated;
  const auto rows = bring_rows_over(db, kept_as);
  std::size_t total = 0;
  for (const auto& [account, count] : rows) total += count;
  g_warning("%zu sales were brought over from the damaged ledger.", total);
  auto transaction = sqlite_transaction::begin(db);
  if (!transaction) return fail(transaction.error_text());
  if (auto recorded = record_recoveries(
          db, rows, millis_since_epoch(std::chrono::system_clock::now()), kept_as.filename());
      !recorded)
    return recorded;
  return transaction.value().commit();
}

// Puts the damaged ledger back where it was, so the next start finds the damage again rather than
// an empty ledger that says nothing.
void put_back(const std::filesystem::path& kept_as, const std::filesystem::path& file) {
  std::error_code ignored;
  // The database and its -wal and -shm companions move together. The new ledger's own companions
  // are removed even when the old one had none, since a leftover log must not sit beside a
  // database it does not belong to.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::remove(file.string() + suffix, ignored);
    if (std::filesystem::exists(kept_as.string() + suffix, ignored))
      std::filesystem::rename(kept_as.string() + suffix, file.string() + suffix, ignored);
  }
}

}  // namespace

// Prepares the ledger in a fixed order: directory, file kind, opening or rebuilding, schema,
// former journals. The connection is handed to m_db only at the end, so a failure at any step
// leaves it unset and the next call starts over.
pdv::status sales_ledger::open_database() {
  if (auto made = make_directories(m_data_dir); !made) return made;
  const auto path = file();
  // A FIFO, a device or a socket in the ledger's place is never read: set aside, a new one opened.
  std::error_code error;
  // symlink_status does not follow links, so a symbolic link at this path also counts as not
  // regular and is set aside, as is a directory.
  const auto kind = std::filesystem::symlink_status(path, error).type();
  if (!error && kind != std::filesystem::file_type::regular &&
      kind != std::filesystem::file_type::not_found) {
    const auto aside = keep_file_aside(path);
    if (aside.empty()) return fail(path.string() + " is not a regular file and cannot be moved");
    g_warning("%s is not a regular file: kept as %s, a new ledger is opened.", path.c_str(),
              aside.c_str());
  }
  auto opened = open_ledger_file(path);
  // Only a file reported as damaged is replaced. Any other failure to open leaves the file where
  // it is and is returned further down as the problem.
  if (!opened.db && opened.damaged) {
    auto aside = keep_ledger_aside(path);
    if (!aside) return fail(opened.problem + "; " + aside.error_text());
    g_warning("The sales ledger is damaged (%s): kept as %s, a new one is opened.",
              opened.problem.c_str(), aside.value().c_str());
    opened = open_ledger_file(path);
    auto rebuilt = opened.db ? rebuild_from(*opened.db, aside.value()) : fail(opened.problem);
    if (!rebuilt) {
      // The connection to the new file is closed first, because put_back deletes that file and
      // renames the damaged one into its place.
      opened.db.reset();
      put_back(aside.value(), path);
      return fail("the damaged ledger could not be rebuilt: " + rebuilt.error_text());
    }
  }
  if (!opened.db) return fail(opened.problem);
  sqlite_db& db = *opened.db;
  // For a ledger that opened normally this is the schema update; a rebuilt one already went
  // through it in rebuild_from.
  if (auto migrated = migrate_ledger_schema(db); !migrated) return migrated;
  const auto journals = m_data_dir / former_journal_dir_name;
  // A failed move of the journals fails the whole opening, so sales are not served from a ledger
  // that still lacks them.
  if (std::filesystem::exists(journals)) {
    auto moved =
        migrate_former_journals(db, journals, millis_since_epoch(std::chrono::system_clock::now()));
    if (!moved) return fail(moved.error_text());
    if (moved.value() > 0)
      g_message("%zu sales moved from the former journals into the ledger.", moved.value());
  }
  // From here on database() returns this connection without opening again, and the old error text
  // no longer applies.
  m_db = std::move(db);
  m_open_error.clear();
  return ok();
}

// Opens the ledger if needed and returns null on failure, with the cause left in m_open_error for
// the caller to report. Call it with m_mutex held.
sqlite_db* sales_ledger::database() {
  if (!m_db) {
    if (auto opened = open_database(); !opened) {
      // Tried again at every call: the log hears of each new cause once.
      if (opened.error_text() != m_open_error)
        g_warning("The sales ledger cannot be opened: %s", opened.error_text().c_str());
      m_open_error = opened.error_text();
    }
  }
  return m_db ? &*m_db : nullptr;
}

result<json> sales_ledger::record(std::string_view account, const json& entry) {
  if (account.empty()) return fail(no_account);
  if (auto checked = check_entry_change(entry); !checked) return fail(checked.error_text());
  std::lock_guard lock(m_mutex);
  auto* db = database();
  if (!db) return fail(m_open_error);
  // Older print changes go in before this entry, so they do not later overwrite what it brings.
  write_kept_changes();
  auto transaction = sqlite_transaction::begin(*db);
  if (!transaction) return fail(transaction.error_text());
  auto stored = write_entry_change(*db, account, entry);
  if (!stored) return stored;
  if (auto committed = transaction.value().commit(); !committed)
    return fail(committed.error_text());
  // If the kept changes could not be written above, they are laid over the answer, so the caller
  // still sees the prints.
  return with_kept_changes(account, std::move(stored.value()));
}

result<json> sales_ledger::record_reserve(std::string_view account, const json& reserve) {
  if (account.empty()) return fail(no_account);
  std::lock_guard lock(m_mutex);
  auto* db = database();
  if (!db) return fail(m_open_error);
  // The `store::` qualifier is needed: inside the class the plain name finds this method, not the
  // function that works on the connection.
  return store::record_reserve(db->handle(), std::string(account), reserve);
}

result<json> sales_ledger::current_reserve(std::string_view account) {
  if (account.empty()) return fail(no_account);
  std::lock_guard lock(m_mutex);
  auto* db = database();
  if (!db) return fail(m_open_error);
  return store::current_reserve(db->handle(), std::string(account));
}

result<json> sales_ledger::reserve_returned(std::string_view account, std::int64_t reserve_id,
                                            const std::vector<std::string>& codes) {
  if (account.empty()) return fail(no_account);
  std::lock_guard lock(m_mutex);
  auto* db = database();
  if (!db) return fail(m_open_error);
  return store::mark_returned(db->handle(), std::string(account), reserve_id, codes);
}

// Takes reserve units and writes the sale together. The entry must carry a text key, because the
// units taken are marked with it.
result<json> sales_ledger::sell_offline(std::string_view account, std::int64_t reserve_id,
                                        const std::vector<std::string>& codes, const json& entry,
                                        std::int64_t now_ms) {
  if (account.empty()) return fail(no_account);
  if (auto checked = check_entry_change(entry); !checked) return fail(checked.error_text());
  const auto key = entry.find("key");
  if (key == entry.end() || !key->is_string()) return fail("the offline sale has no key");
  std::lock_guard lock(m_mutex);
  auto* db = database();
  if (!db) return fail(m_open_error);
  write_kept_changes();
  json stored;
  // The callback runs inside the transaction sell_from_reserve holds, so it writes the row without
  // beginning another. Its failure makes the whole sale fail and leaves the units unsold.
  auto sold = sell_from_reserve(db->handle(), std::string(account), reserve_id, codes,
                                key->get<std::string>(), now_ms, [&]() -> pdv::status {
                                  auto written = write_entry_change(*db, account, entry);
                                  if (!written) return fail(written.error_text());
                                  stored = std::move(written.value());
                                  return ok();
                                });
  if (!sold) return fail(sold.error_text());
  // `stored` was filled by the callback and is returned only once the sale as a whole has
  // succeeded.
  return stored;
}

result<json> sales_ledger::entry(std::string_view account, std::string_view key) {
  if (account.empty()) return fail(no_account);
  std::lock_guard lock(m_mutex);
  auto* db = database();
  if (!db) return fail(m_open_error);
  auto found = read_entry(*db, account, key);
  // An unknown key is not an error: the null is passed on as the answer.
  if (!found || found.value().is_null()) return found;
  return with_kept_changes(account, std::move(found.value()));
}

// The range includes `from_ms` and excludes `to_ms`, so a sale exactly at midnight belongs to one
// day only when consecutive days share that bound.
result<json> sales_ledger::day(std::string_view account, std::int64_t from_ms, std::int64_t to_ms) {
  if (account.empty()) return fail(no_account);
  std::lock_guard lock(m_mutex);
  auto* db = database();
  if (!db) return fail(m_open_error);
  auto query = db->prepare(select_entries_sql() +
                           " WHERE account = ? AND time >= ? AND time < ? ORDER BY time DESC");
  if (!query) return fail(query.error_text());
  query.value().bind(1, account).bind(2, from_ms).bind(3, to_ms);
  auto entries = entries_of(query.value());
  if (!entries) return entries;
  for (auto& entry : entries.value()) entry = with_kept_changes(account, std::move(entry));
  // The totals come after the kept changes are laid over the entries, and before the entries are
  // moved into the answer.
  json totals = day_totals(entries.value());
  return json{{"entries", std::move(entries.value())}, {"totals", std::move(totals)}};
}

result<json> sales_ledger::open_sales(std::string_view account) {
  if (account.empty()) return fail(no_account);
  std::lock_guard lock(m_mutex);
  auto* db = database();
  if (!db) return fail(m_open_error);
  // The condition is a chain of ORs, so it needs the parentheses; without them the account filter
  // would apply to its first branch only.
  auto query = db->prepare(select_entries_sql() + " WHERE account = ? AND (" +
                           open_sale_condition() + ") ORDER BY time DESC");
  if (!query) return fail(query.error_text());
  query.value().bind(1, account);
  auto entries = entries_of(query.value());
  if (!entries) return entries;
  json open = json::array();
  for (auto& entry : entries.value()) {
    // A print kept until the disk takes it has ended: that sale needs nobody.
    json shown = with_kept_changes(account, std::move(entry));
    // The query saw only what is on disk, so the rule is checked again on the entry with its kept
    // changes.
    if (is_open_sale(shown)) open.push_back(std::move(shown));
  }
  return open;
}

// Finds one sale by a ticket code, an order id or a numero, whichever the text matches, and
// answers null when nothing does.
result<json> sales_ledger::find(std::string_view account, std::string_view code) {
  if (account.empty()) return fail(no_account);
  std::lock_guard lock(m_mutex);
  auto* db = database();
  if (!db) return fail(m_open_error);
  const std::string text(code);
  // At most 18 digits pass, which fit in 64 bits, so std::stoll below cannot overflow.
  const bool digits =
      !text.empty() && text.size() < 19 &&
      std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
  const std::string as_text_id = to_json_text(json(text));
  // For the text 123, ?2 is 123, ?3 is the same in JSON quotes and ?4 is the integer 123. When the
  // text is not a number ?4 is null, and a comparison with null matches no row. If several sales
  // match, one found through sale_codes wins, then one with an order id, then the newest.
  auto query = db->prepare(select_entries_sql() +
                           R"( WHERE account = ?1 AND ("key" IN (SELECT "key" FROM sale_codes
                                          WHERE account = ?1 AND code = ?2)
                                OR order_id = ?3 OR order_id = ?2
                                OR numero = ?2 OR numero = ?4)
          ORDER BY "key" IN (SELECT "key" FROM sale_codes WHERE account = ?1 AND code = ?2) DESC,
                   order_id IS NOT NULL DESC, time DESC LIMIT 1)");
  if (!query) return fail(query.error_text());
  auto& q = query.value();
  q.bind(1, account).bind(2, text).bind(3, as_text_id);
  if (digits)
    q.bind(4, static_cast<std::int64_t>(std::stoll(text)));
  else
    q.bind_null(4);
  // order_id holds JSON text: a numeric id is its digits, a text id is quoted.
  auto row = q.step();
  if (!row) return fail(row.error_text());
  if (!row.value()) return json();
  return with_kept_changes(account, entry_of_row(q));
}

// Tells whether the ledger can be written by really writing to it. `writable` turns true only if
// the kept changes are all in and a test row was committed.
json sales_ledger::status(std::string_view account) {
  json answer{{"writable", false}, {"error", nullptr}, {"recovered", nullptr}};
  if (account.empty()) {
    answer["error"] = no_account;
    return answer;
  }
  std::lock_guard lock(m_mutex);
  auto* db = database();
  if (!db) {
    answer["error"] = m_open_error;
    return answer;
  }
  // Kept changes are tried first, so the queue checked below holds only what the disk still
  // refuses.
  write_kept_changes();
  auto write_check = [&]() -> pdv::status {
    auto transaction = sqlite_transaction::begin(*db);
    if (!transaction) return fail(transaction.error_text());
    auto insert = db->prepare("INSERT OR REPLACE INTO write_checks (account, at) VALUES (?, ?)");
    if (!insert) return fail(insert.error_text());
    if (auto run = insert.value()
                       .bind(1, account)
                       .bind(2, millis_since_epoch(std::chrono::system_clock::now()))
                       .run();
        !run)
      return run;
    return transaction.value().commit();
  }();
  if (!write_check)
    answer["error"] = write_check.error_text();
  else if (!m_kept.empty())
    answer["error"] = m_kept_error;
  else
    answer["writable"] = true;
  // The empty account marks a recovery in which no sale could be read, and it is shown to whoever
  // asks. Only the newest matching recovery is returned.
  auto recovered = db->prepare(R"(SELECT at, rows, kept_as FROM recoveries
                                 WHERE (account = ? OR account = '') AND at >= ?
                                 ORDER BY at DESC LIMIT 1)");
  if (recovered) {
    auto& q = recovered.value();
    // Limits the answer to recoveries made since this object was created, with a second of margin:
    // one opened at 5000 ms reports those from 4000 ms on. If this query fails, `recovered` stays
    // null.
    q.bind(1, account).bind(2, m_opened_at_ms - 1000);
    if (auto row = q.step(); row && row.value())
      answer["recovered"] = {{"at", q.integer(0)}, {"rows", q.integer(1)}, {"keptAs", q.text(2)}};
  }
  return answer;
}

// Reads the sale and writes the change in one transaction, since a reprint count is worked out
// from the stored one. `missing` separates a sale that does not exist, where retrying is
// pointless, from a write that may succeed later.
result<json> sales_ledger::apply_print_change(sqlite_db& db, const print_change& change,
                                              bool& missing) {
  missing = false;
  auto transaction = sqlite_transaction::begin(db);
  if (!transaction) return fail(transaction.error_text());
  auto found = read_entry(db, change.account, change.key);
  if (!found) return found;
  if (found.value().is_null()) {
    missing = true;
    return fail(not_in_ledger);
  }
  auto stored =
      write_entry_change(db, change.account, members_of_print_change(found.value(), change));
  if (!stored) return stored;
  if (auto committed = transaction.value().commit(); !committed)
    return fail(committed.error_text());
  return stored;
}

// Writes the queue from its front and stops at the first failure. If the second of three fails,
// the first is gone from the queue, the other two stay in order, and m_kept_error holds the
// reason.
void sales_ledger::write_kept_changes() {
  if (m_kept.empty() || !m_db) return;
  while (!m_kept.empty()) {
    bool missing = false;
    auto written = apply_print_change(*m_db, m_kept.front(), missing);
    if (!written && !missing) {
      m_kept_error = written.error_text();
      return;
    }
    // A change is removed once written, and also when its sale is not in the ledger, since it
    // would otherwise block those behind it.
    m_kept.pop_front();
  }
  m_kept_error.clear();
  g_message("the prints kept while the ledger could not be written are now in it");
}

// Succeeds only when the change is on disk. When the write fails the change may be kept for later,
// yet the call still returns an error, so success always means stored.
result<json> sales_ledger::record_print(const print_change& change) {
  if (change.account.empty()) return fail(no_account);
  std::lock_guard lock(m_mutex);
  auto* db = database();
  if (db) write_kept_changes();
  // Behind changes still kept, this one waits its turn: they land in order.
  if (db && m_kept.empty()) {
    bool missing = false;
    auto written = apply_print_change(*db, change, missing);
    // A missing sale is reported at once and not queued.
    if (written || missing) return written;
    m_kept_error = written.error_text();
  } else if (!db) {
    m_kept_error = m_open_error;
  }
  // The queue is bounded so memory cannot grow without end while the disk refuses writes; a change
  // that arrives when it is full is not kept.
  if (m_kept.size() < max_kept_changes) m_kept.push_back(change);
  m_kept_added.notify_all();
  return fail(m_kept_error);
}

// Shows a sale as it will stand once the queue is written. Each change is worked out on the result
// of the previous one: a stored count of 1 with two kept reprints shows 3. The stored row is not
// touched.
json sales_ledger::with_kept_changes(std::string_view account, json entry) const {
  if (m_kept.empty() || !entry.is_object()) return entry;
  const auto& key = entry.value("key", json());
  for (const auto& change : m_kept)
    if (change.account == account && key == change.key)
      merge_members(entry, members_of_print_change(entry, change));
  return entry;
}

// The background loop. Both waits release the mutex, so other calls proceed while it sleeps; it
// holds the mutex only to check the queue and write.
void sales_ledger::retry_kept_changes(std::stop_token stop) {
  std::unique_lock lock(m_mutex);
  while (!stop.stop_requested()) {
    m_kept_added.wait(lock, stop, [this] { return !m_kept.empty(); });
    if (stop.stop_requested()) return;
    // The predicate is always false, so notifications do not cut the pause short: it lasts the
    // whole interval unless a stop is requested.
    m_kept_added.wait_for(lock, stop, retry_interval, [] { return false; });
    if (stop.stop_requested()) return;
    if (database()) write_kept_changes();
  }
}

// Drops old sales of every account together with their codes, in one transaction, and answers how
// many sales were removed.
result<std::size_t> sales_ledger::remove_expired(std::chrono::system_clock::time_point now) {
  std::lock_guard lock(m_mutex);
  auto* db = database();
  if (!db) return fail(m_open_error);
  const auto oldest = millis_since_epoch(now - ledger_max_age);
  // One text serves both deletions, so they choose the same sales. A sale exactly at the limit
  // stays, and open sales stay at whatever age.
  const std::string expired = "time < ?1 AND NOT (" + open_sale_condition() + ")";
  auto transaction = sqlite_transaction::begin(*db);
  if (!transaction) return fail(transaction.error_text());
  // The codes go first, because they are chosen through their sales and could no longer be matched
  // once those rows were gone. The account comparison protects another account's codes under the
  // same key.
  auto codes = db->prepare(R"(DELETE FROM sale_codes WHERE "key" IN (
                                SELECT "key" FROM sales s
                                WHERE s.account = sale_codes.account AND )" +
                           expired + ")");
  if (!codes) return fail(codes.error_text());
  if (auto run = codes.value().bind(1, oldest).run(); !run) return fail(run.error_text());
  auto sales = db->prepare("DELETE FROM sales WHERE " + expired);
  if (!sales) return fail(sales.error_text());
  if (auto run = sales.value().bind(1, oldest).run(); !run) return fail(run.error_text());
  // sqlite3_changes counts the rows of the latest finished statement, so it must be read before
  // the deletion of recoveries below.
  const auto removed = static_cast<std::size_t>(sqlite3_changes(db->handle()));
  auto recoveries = db->prepare("DELETE FROM recoveries WHERE at < ?");
  // Old recovery notes are cleared as an extra: a failure here does not hold up the removal of the
  // sales.
  if (recoveries) recoveries.value().bind(1, oldest).run();
  if (auto committed = transaction.value().commit(); !committed)
    return fail(committed.error_text());
  return removed;
}

}  // namespace pdv::store

// The sales made on this terminal, one row a sale in one SQLite file of the data directory
// (docs/ledger.md), so that a paid order whose pages never came out is still known after a
// crash, a power cut or a stalled printer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/result.h"
#include "bridge/json.h"
#include "store/ledger/sqlite_db.h"

namespace pdv::store {

// Rows older than this go at start, unless their sale is still unresolved.
inline constexpr std::chrono::hours ledger_max_age{24 * 30};

// A change the host makes to a sale's row while it prints it.
struct print_change {
  std::string account;
  std::string key;
  json set = json::object();  // members set as given (ledger members, already checked)
  // With `set_if_unprinted`, `set` applies only while the sale has no printedAt (a whole reprint
  // of a cut print leaves nothing missing, a reprint never moves the first print's time).
  bool set_if_unprinted = false;
  // Counts one more reprint at `at` (ms).
  bool count_reprint = false;
  std::int64_t at = 0;
};

// The ledger of the data directory. Opening it (at the first call that needs it, not in the
// constructor) creates it when missing, keeps a damaged file aside and rebuilds what can be read,
// brings its tables up to date and moves the former JSON journals in. A ledger that cannot be
// opened is tried again at the next call; each call answers the cause meanwhile. Safe to use
// from several threads and, through SQLite's locking, beside other processes (`pdv invoke`)
// using the same file.
class sales_ledger {
 public:
  explicit sales_ledger(std::filesystem::path data_dir);
  ~sales_ledger();
  sales_ledger(const sales_ledger&) = delete;
  sales_ledger& operator=(const sales_ledger&) = delete;

  // Adds the sale of `entry["key"]` or changes the members given (null clears one); answers the
  // stored entry. Refuses unknown members and members of the wrong shape.
  result<json> record(std::string_view account, const json& entry);

  // The sale of `key`, or null.
  result<json> entry(std::string_view account, std::string_view key);

  // {entries: the sales with from <= time < to (ms), newest first; totals: [{paymentMethod,
  // sales, total}] of the paid ones}.
  result<json> day(std::string_view account, std::int64_t from_ms, std::int64_t to_ms);

  // The sales that need the operator, newest first: paid and unprinted, registering, pending,
  // made offline and not yet sent, made offline and refused.
  result<json> open_sales(std::string_view account);

  // The sale whose ticket or voucher code, order id or order number is `code`, or null.
  result<json> find(std::string_view account, std::string_view code);

  // The offline reserve (offline_reserve_store.h): written with all its units in one
  // transaction; the newest with a unit left, or null; the named unsold codes given back.
  result<json> record_reserve(std::string_view account, const json& reserve);
  result<json> current_reserve(std::string_view account);
  result<json> reserve_returned(std::string_view account, std::int64_t reserve_id,
                                const std::vector<std::string>& codes);

  // An offline sale: its codes taken from the reserve and `entry` (its row, with `key`) written
  // in one transaction, before anything prints. Refuses, writing nothing, a code taken already,
  // a reserve past its time at `now_ms`, an entry the ledger would refuse. Answers the entry.
  result<json> sell_offline(std::string_view account, std::int64_t reserve_id,
                            const std::vector<std::string>& codes, const json& entry,
                            std::int64_t now_ms);

  // {writable, error, recovered}: whether a one-row write lands now (and its cause when not),
  // and the damage found and rebuilt since this ledger was opened.
  json status(std::string_view account);

  // Writes a print's change, or, when the disk refuses it (full, read-only), keeps it and tries
  // again every retry_interval and before every other write until it lands, in order: a print
  // that ended meanwhile is never later offered as unprinted. Reads show kept changes as if
  // written. Answers the entry as it stands with the change, or the write's failure (the change
  // is then kept) or "the sale is not in the ledger" (nothing kept).
  result<json> record_print(const print_change& change);
  static constexpr std::size_t max_kept_changes = 1000;
  static constexpr std::chrono::milliseconds retry_interval{500};

  // Drops the rows older than ledger_max_age before `now` whose sale is resolved. Answers how
  // many went.
  result<std::size_t> remove_expired(std::chrono::system_clock::time_point now);

  // The database file.
  std::filesystem::path file() const;

 private:
  // The open database, opening it when it is not; null with m_open_error set when it cannot be.
  sqlite_db* database();
  pdv::status open_database();
  // Writes the kept print changes that land, in order; stops at the first the disk refuses.
  void write_kept_changes();
  // Applies one print change in its own transaction; `missing` when the sale is not there.
  result<json> apply_print_change(sqlite_db& db, const print_change& change, bool& missing);
  // `entry` as it will be once the kept changes for it land.
  json with_kept_changes(std::string_view account, json entry) const;
  void retry_kept_changes(std::stop_token stop);

  std::filesystem::path m_data_dir;
  std::int64_t m_opened_at_ms = 0;
  std::mutex m_mutex;  // guards everything below
  std::optional<sqlite_db> m_db;
  std::string m_open_error;
  std::deque<print_change> m_kept;
  std::string m_kept_error;  // why the first kept change did not land
  std::condition_variable_any m_kept_added;
  std::jthread m_retrier;  // last: stopped before the rest goes
};

}  // namespace pdv::store

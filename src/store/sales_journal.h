// The journal of the sales made on this terminal, one file per account, so that a paid order
// whose pages never came out (a crash, a power cut, a stalled printer) is still known after a
// restart and can be printed, a printed one reprinted, and an order whose answer never came is
// asked for again under its own idempotency key.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/result.h"
#include "bridge/json.h"
#include "store/file_identity.h"

namespace pdv::store {

// Entries older than this are dropped at start-up.
inline constexpr std::chrono::hours journal_max_age{24 * 30};

// Name of the journals' folder in the data directory.
inline constexpr const char* journal_dir_name = "sales-journal";

// The members an entry may hold. Plain values (text, number, flag or null):
//   id (number or text, required: the order id, or the idempotency key until the order is known),
//   numero, pointOfSaleId, pointOfSale, eventId, event, module, time (ms since the epoch),
//   total (reais), paymentMethod, paymentType,
//   status ("registering", "pending", "paid", "cancelled", "refused"), refusal (the service's
//   text), idempotencyKey, saleKey (the sale's lines, to recognise the same cart),
//   printState ("printing", "failed", "printed"), printStartedAt (ms), pagesTaken, pagesTotal,
//   printedAt (ms), reprints (count), lastReprintAt (ms).
// Two members nest, each checked member by member, so no token or PIN digest can reach the file:
//   request: the order request while the order is not known (null drops it);
//   items: the sale's lines for the operator, each {name, quantity, amount}.
bool is_journal_member(std::string_view name);

// The journals of the data directory. Each account's file is "<dir>/<SHA-256 of the login>.json"
// holding {"account": login, "entries": [...]}, readable by its owner only (0600, in a 0700
// folder): a request may name the buyer. Every change takes the file's advisory lock, reads the
// file afresh unless it is the very file this object last read or wrote (`pdv invoke` may have
// replaced it; a day's journal is too large to parse at every step of every sale) and rewrites
// it with write_file_atomically (temporary file, fsync, rename, fsync of the folder), so a kill
// or a power cut leaves the old file or the new one, never a mix. Safe to use from several
// threads.
class sales_journals {
 public:
  // `dir` is the journals' folder; it is created on the first write.
  explicit sales_journals(std::filesystem::path dir);

  // Drops the entries older than journal_max_age before `now` from every journal file, and keeps
  // aside the files that cannot be read or parsed. Run once at start-up; failures are logged.
  void prune(std::chrono::system_clock::time_point now) const;

  // The account's entries, newest first (by `time`).
  result<json> list(std::string_view account) const;

  // The account's entry `id`, or null when the journal has none.
  result<json> entry(std::string_view account, const json& id) const;

  // Adds the entry, or merges its members over the entry with the same id or, failing that, the
  // same idempotencyKey (the order's id then replaces the key); answers the stored entry.
  // Refuses unknown members, members of the wrong shape and a missing id.
  result<json> record(std::string_view account, const json& entry) const;

  // Merges `change` over the existing entry with its id, when `when` (if given) accepts that
  // entry; never adds one. Answers the stored entry.
  result<json> update(std::string_view account, const json& change,
                      const std::function<bool(const json& entry)>& when = {}) const;

  // As update(), but a change the disk refuses (a full disk, a read-only folder) is held and
  // merged, in order, into the next change of the account that is saved (check() included),
  // once its entry is there: a print that ended while the journal could not be written is not
  // later offered again as never printed. Held in memory only, at most max_held_changes.
  result<json> update_or_hold(std::string_view account, const json& change,
                              const std::function<bool(const json& entry)>& when = {}) const;
  static constexpr std::size_t max_held_changes = 1000;

  // Counts one more reprint of the entry `id` at `at_ms`; answers the stored entry.
  result<json> count_reprint(std::string_view account, const json& id, std::int64_t at_ms) const;

  // Writes the account's journal again as it stands: whether a sale could be journalled now.
  status check(std::string_view account) const;

  // The file of `account` (tests and the closing note read it).
  std::filesystem::path file_of(std::string_view account) const;

 private:
  // Under the file's lock: reads the journal, lets `edit` change it and answer the entry to
  // return, and saves it when `edit` succeeded.
  result<json> change(std::string_view account,
                      const std::function<result<json>(json& journal)>& edit) const;

  // Under the file's lock: what `look` answers about the journal; `without_folder` when no
  // journal was ever written.
  result<json> read(std::string_view account, const json& without_folder,
                    const std::function<json(json& journal)>& look) const;

  // The journal of `file` as it stands: the one kept from the last read or write while the
  // file's identity is unchanged, else read afresh. Called with the file's lock and m_mutex held.
  json& current_journal(const std::filesystem::path& file, std::string_view account) const;

  // update(), telling whether the entry was missing from a journal that could be read.
  result<json> update_entry(std::string_view account, const json& change,
                            const std::function<bool(const json& entry)>& when,
                            bool& missing) const;

  // Merges the account's held changes whose entry is in `journal`; answers their serials.
  std::vector<std::uint64_t> merge_held_changes(std::string_view account, json& journal) const;
  void forget_held_changes(const std::vector<std::uint64_t>& serials) const;

  std::filesystem::path m_dir;
  struct held_change {
    std::uint64_t serial;
    std::string account;
    json change;
    std::function<bool(const json& entry)> when;
  };
  mutable std::mutex m_held_mutex;
  mutable std::vector<held_change> m_held;
  mutable std::uint64_t m_next_serial = 0;
  struct kept_journal {
    std::optional<file_identity> identity;  // of the file the document was read from or saved as
    json document;
  };
  mutable std::mutex m_mutex;
  mutable std::map<std::filesystem::path, kept_journal> m_kept;
};

}  // namespace pdv::store

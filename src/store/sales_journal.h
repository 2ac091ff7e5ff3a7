// The journal of the sales made on this terminal, one file per account, so that a paid order
// whose pages never came out (a crash, a power cut, a stalled printer) is still known after a
// restart and can be printed, and a printed one reprinted.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "app/result.h"
#include "bridge/json.h"

namespace pdv::store {

// Entries older than this are dropped at start-up.
inline constexpr std::chrono::hours journal_max_age{24 * 30};

// Name of the journals' folder in the data directory.
inline constexpr const char* journal_dir_name = "sales-journal";

// The members an entry may hold, each a plain value (text, number, flag or null): nothing else
// is stored, so no token, PIN digest or buyer document can reach the file.
//   id (number or text, required), numero, pointOfSaleId, pointOfSale, eventId, event, module,
//   time (ms since the epoch, when the order was registered), total (reais), paymentMethod,
//   paymentType, status ("pending", "paid", "cancelled"), printedAt (ms), reprints (count),
//   lastReprintAt (ms).
bool is_journal_member(std::string_view name);

// The journals of the data directory. Each account's file is "<dir>/<SHA-256 of the login>.json"
// holding {"account": login, "entries": [...]}; every change rewrites it with
// write_file_atomically (temporary file, fsync, rename, fsync of the folder), so a kill or a
// power cut leaves the old file or the new one, never a mix.
class sales_journals {
 public:
  // `dir` is the journals' folder; it is created on the first write.
  explicit sales_journals(std::filesystem::path dir);

  // Drops the entries older than journal_max_age before `now` from every journal file, and keeps
  // aside the files that cannot be read or parsed. Run once at start-up; failures are logged.
  void prune(std::chrono::system_clock::time_point now);

  // The account's entries, newest first (by `time`).
  result<json> list(std::string_view account);

  // Adds the entry, or merges its members over the entry with the same id; answers the stored
  // entry. Refuses unknown members, members that are not plain values and a missing id.
  result<json> record(std::string_view account, const json& entry);

  // Counts one more reprint of the entry `id` at `at_ms`; answers the stored entry.
  result<json> count_reprint(std::string_view account, const json& id, std::int64_t at_ms);

  // The file of `account` (tests and the closing note read it).
  std::filesystem::path file_of(std::string_view account) const;

 private:
  // The account's journal, loaded on first use; a file that cannot be used is kept aside first.
  result<json*> open(std::string_view account);
  status save(std::string_view account, const json& journal) const;

  std::filesystem::path m_dir;
  std::map<std::string, json, std::less<>> m_loaded;
};

}  // namespace pdv::store

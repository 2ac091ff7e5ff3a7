// The former JSON journals (<data dir>/sales-journal/*.json), moved into the ledger once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/result.h"
#include "bridge/json.h"
#include "store/ledger/sqlite_db.h"

namespace pdv::store {

// The journals' former folder in the data directory.
inline constexpr const char* former_journal_dir_name = "sales-journal";

// What a migrated file is renamed to: it is never read again.
inline constexpr const char* migrated_suffix = ".migrated-to-ledger";

// A former journal file as read: its account, the entries that could be read, and whether the
// file was damaged (then `entries` is what could be salvaged).
struct former_journal {
  std::string account;  // empty when the file does not say
  std::vector<json> entries;
  bool damaged = false;
  std::string problem;
};

// Reads one journal file. A file cut short (a crash in an older terminal's write, a copy that
// stopped) gives the entries before the cut; garbage or a document of another shape gives none,
// and says so.
former_journal read_former_journal(const std::filesystem::path& file);

// The ledger change that stands for a former entry: its idempotency key becomes `key` (an entry
// without one gets "legacy:<id>"), members the ledger does not know or that have the wrong shape
// are left out. Null when the entry has neither an id nor a key.
json ledger_change_of_former_entry(const json& entry);

// Moves every journal file of `dir` into the ledger (one transaction each, sales already there
// left as they are), then renames it with migrated_suffix. A damaged file is recorded in the
// table of recoveries with what could be brought over. Answers how many entries moved.
result<std::size_t> migrate_former_journals(sqlite_db& db, const std::filesystem::path& dir,
                                            std::int64_t now_ms);

}  // namespace pdv::store

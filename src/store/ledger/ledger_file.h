// Opening the ledger's database file: owner-only, WAL, synchronous=FULL, a busy timeout, and a
// quick check that tells a damaged file from one merely busy or unreachable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "store/ledger/sqlite_db.h"

namespace pdv::store {

// The ledger's name in the data directory.
inline constexpr const char* ledger_file_name = "ledger.sqlite3";

// How long a change waits for another process's write to end: far above one row's change.
inline constexpr int ledger_busy_timeout_ms = 5000;

struct opened_ledger {
  std::optional<sqlite_db> db;  // set when the file opened and passed the check
  bool damaged = false;         // the file is not a database, or fails PRAGMA quick_check
  std::string problem;          // why there is no db
};

// Opens (creating it 0600 when missing) the ledger `file` and checks it.
opened_ledger open_ledger_file(const std::filesystem::path& file);

// Sets the ledger's files (the database, its -wal and -shm) to 0600; failures are ignored.
void restrict_ledger_files(const std::filesystem::path& file);

}  // namespace pdv::store

// A damaged ledger kept aside and what can still be read of it brought into a new one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "app/result.h"
#include "store/ledger/sqlite_db.h"

namespace pdv::store {

// Moves the ledger `file` and its -wal and -shm (which hold committed changes) aside as
// "ledger.damaged-<YYYYmmdd-HHMMSS>.sqlite3" beside it. Answers the new name of the database.
result<std::filesystem::path> keep_ledger_aside(const std::filesystem::path& file);

// Brings every sale (and its codes) that can still be read from the damaged ledger `damaged`
// into `into`, sales already there left alone. The rows are read one by one by rowid, so a
// damaged page costs the rows on it and under it, not the rest of a scan. (The sqlite3 shell's
// .recover would read past damaged pages, but Debian builds SQLite without the sqlite_dbpage
// table it needs.) A file whose header alone was lost is read through a copy with a new one.
// Answers the sales brought, per account.
std::map<std::string, std::size_t> bring_rows_over(sqlite_db& into,
                                                   const std::filesystem::path& damaged);

}  // namespace pdv::store

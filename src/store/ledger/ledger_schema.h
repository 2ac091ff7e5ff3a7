// The ledger's tables, versioned by PRAGMA user_version and brought up to date step by step.
#pragma once

#include "app/result.h"
#include "store/ledger/sqlite_db.h"

namespace pdv::store {

// The version the last step brings a ledger to.
int ledger_schema_version();

// Runs, each in its own transaction, the steps a ledger of an older version lacks. A ledger of
// a newer version than this terminal knows is refused: its tables may mean something else.
status migrate_ledger_schema(sqlite_db& db);

}  // namespace pdv::store

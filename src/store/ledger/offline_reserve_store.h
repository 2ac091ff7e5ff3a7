// The offline reserve in the ledger's database: every unit with its final code, where it stands,
// and the sale that took it. Plain operations on an open SQLite connection.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "bridge/json.h"

#include "app/result.h"

namespace pdv::store {

// The ledger's schema step that adds the reserve's tables: every unit with its code, where it
// stands ("reserved", "sold", "returned") and the key of the sale that took it.
inline constexpr const char* offline_reserve_tables_sql = R"sql(
CREATE TABLE offline_reserves (
  account TEXT NOT NULL,
  id INTEGER NOT NULL,
  event_id INTEGER NOT NULL,
  event TEXT NOT NULL,
  module TEXT NOT NULL CHECK (module IN ('ticket', 'product')),
  valid_until INTEGER NOT NULL,
  PRIMARY KEY (account, id)
);
CREATE TABLE offline_units (
  account TEXT NOT NULL,
  reserve_id INTEGER NOT NULL,
  position INTEGER NOT NULL,
  code TEXT NOT NULL,
  item_key TEXT NOT NULL,
  name TEXT NOT NULL,
  value REAL NOT NULL,
  record TEXT NOT NULL,
  state TEXT NOT NULL CHECK (state IN ('reserved', 'sold', 'returned')),
  sale_key TEXT,
  PRIMARY KEY (account, code),
  FOREIGN KEY (account, reserve_id) REFERENCES offline_reserves (account, id)
);
CREATE INDEX offline_units_by_reserve ON offline_units (account, reserve_id, position);
)sql";

// Runs the step's SQL on its own (tests without the rest of the ledger).
status create_offline_reserve_tables(sqlite3* db);

// Writes a reserve as the page sends it ({id, eventId, event, module, validUntil (ms),
// units: [{code, itemKey, name, value, state, record}]}) with all its units in one transaction,
// so the reserve is either whole on disk or absent. A reserve already written answers as stored.
result<json> record_reserve(sqlite3* db, const std::string& account, const json& reserve);

// The account's newest reserve that still has a unit to sell (expired or not), or null.
result<json> current_reserve(sqlite3* db, const std::string& account);

// The reserve `reserve_id` as stored, or null.
result<json> read_reserve(sqlite3* db, const std::string& account, std::int64_t reserve_id);

// Marks the named unsold codes as given back to online sale; sold codes stay sold. Answers the
// reserve as it then stands.
result<json> mark_returned(sqlite3* db, const std::string& account, std::int64_t reserve_id,
                           const std::vector<std::string>& codes);

// One offline sale: takes `codes` of the reserve for `sale_key` and runs `write_sale` (the sale's
// row) in the same IMMEDIATE transaction. Refuses, writing nothing, when a code is not an unsold
// unit of the reserve, the reserve is past its time at `now_ms`, or `write_sale` fails. Two
// windows or processes taking the same code: the second finds it sold.
status sell_from_reserve(sqlite3* db, const std::string& account, std::int64_t reserve_id,
                         const std::vector<std::string>& codes, const std::string& sale_key,
                         std::int64_t now_ms, const std::function<status()>& write_sale);

}  // namespace pdv::store

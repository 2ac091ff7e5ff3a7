// A sale's row read as its entry, and a change written to its row; called inside the caller's
// transaction (reads may go without one).
#pragma once

#include <string>
#include <string_view>

#include "app/result.h"
#include "bridge/json.h"
#include "store/ledger/sqlite_db.h"

namespace pdv::store {

// "SELECT <every member's column> FROM sales": the start of every query of entries.
const std::string& select_entries_sql();

// The entry of the current row of a statement that began with select_entries_sql(). Members
// whose column is NULL are left out.
json entry_of_row(const sqlite_statement& row);

// The entry of `key`, or null when the account has no such sale.
result<json> read_entry(sqlite_db& db, std::string_view account, std::string_view key);

// Adds the sale of `change["key"]` or sets the given members of its row (null clears one), and
// answers the stored entry. `change` must have passed check_entry_change. A new sale's id is its
// key until the order's id is given. An order id another sale of the account holds moves to this
// sale: the other row keeps its `id` member as its history shows it, but is no longer found by
// that id.
result<json> write_entry_change(sqlite_db& db, std::string_view account, const json& change);

}  // namespace pdv::store

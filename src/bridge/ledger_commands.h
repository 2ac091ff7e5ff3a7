// ledger_record, ledger_entry, ledger_day, ledger_open, ledger_find and ledger_status over the
// sales ledger (docs/ledger.md).
#pragma once

#include "bridge/command_table.h"
#include "store/ledger/sales_ledger.h"

namespace pdv::bridge {
// Each answers at once: one row's change or a query on an index. `ledger` must outlive `table`'s
// use.
void add_ledger_commands(command_table& table, store::sales_ledger& ledger);
}  // namespace pdv::bridge

// ledger_reserve_record, ledger_reserve_current, ledger_reserve_returned and ledger_offline_sale:
// the offline reserve in the sales ledger (docs/ledger.md, docs/offline-sales.md).
#pragma once

#include "bridge/command_table.h"
#include "store/ledger/sales_ledger.h"

namespace pdv::bridge {
// Each answers at once with one transaction. `ledger` must outlive `table`'s use.
void add_offline_reserve_commands(command_table& table, store::sales_ledger& ledger);
}  // namespace pdv::bridge

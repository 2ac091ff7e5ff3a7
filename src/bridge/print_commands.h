// print, print_test, print_progress, printer_status and open_drawer: the printing engine's
// commands.
#pragma once

#include "bridge/command_table.h"
#include "bridge/drawer_command.h"
#include "bridge/serial_worker.h"
#include "print/print_service.h"
#include "store/ledger/sales_ledger.h"

namespace pdv::bridge {
// print, print_test, printer_status and open_drawer run on `worker` (jobs and drawer pulses go
// out one after another, in the order asked) and answer on the main thread; print_progress
// answers at once. A print job with a "ledger" reference records its progress and outcome in
// that sale's row of `ledger` and answers {answer, entry, ledgerError}; open_drawer as
// drawer_command.h says. `worker`, `service`, `ledger` and `drawer`'s parts must outlive
// `table`'s use.
void add_print_commands(command_table& table, serial_worker& worker, print::print_service& service,
                        store::sales_ledger& ledger, const drawer_parts& drawer);
}  // namespace pdv::bridge

// print, print_test, print_progress and printer_status: the printing engine's commands.
#pragma once

#include "bridge/command_table.h"
#include "bridge/serial_worker.h"
#include "print/print_service.h"
#include "store/sales_journal.h"

namespace pdv::bridge {
// print, print_test and printer_status run on `worker` (jobs go out one after another, in the
// order asked) and answer on the main thread; print_progress answers at once. A print job with a
// "journal" reference records its progress and outcome in that sale's entry of `journals`.
// `worker`, `service` and `journals` must outlive `table`'s use.
void add_print_commands(command_table& table, serial_worker& worker, print::print_service& service,
                        const store::sales_journals& journals);
}  // namespace pdv::bridge

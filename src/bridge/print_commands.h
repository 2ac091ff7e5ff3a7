// print and print_test: hand the job text to the printing engine and answer its text.
#pragma once

#include "bridge/command_table.h"
#include "bridge/serial_worker.h"

namespace pdv::bridge {
// Both commands run on `worker` (jobs go out one after another, in the order asked) and answer
// on the main thread; `worker` must outlive `table`'s use.
void add_print_commands(command_table& table, serial_worker& worker);
}

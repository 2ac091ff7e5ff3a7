// print and print_test: hand the job text to the printing engine and answer its text.
#pragma once

#include "bridge/command_table.h"

namespace pdv::bridge {
void add_print_commands(command_table& table);
}

// list_usb_printers and open_drawer: the USB printers attached, and the cash drawer on a
// printer's drawer port.
#pragma once

#include "bridge/command_table.h"
#include "bridge/drawer_command.h"

namespace pdv::bridge {
// list_usb_printers answers at once (it only reads sysfs); open_drawer as drawer_command.h says.
void add_usb_printer_commands(command_table& table, const drawer_parts& drawer);
}  // namespace pdv::bridge

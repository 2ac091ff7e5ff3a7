// list_usb_printers: the USB printers attached.
#pragma once

#include "bridge/command_table.h"

namespace pdv::bridge {
// list_usb_printers answers at once (it only reads sysfs).
void add_usb_printer_commands(command_table& table);
}  // namespace pdv::bridge

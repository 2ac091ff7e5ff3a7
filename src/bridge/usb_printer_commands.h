// list_usb_printers and open_drawer: the USB printers attached, and the cash drawer on a
// printer's drawer port.
#pragma once

#include "bridge/command_table.h"
#include "bridge/serial_worker.h"
#include "print/print_service.h"

namespace pdv::bridge {
// list_usb_printers answers at once (it only reads sysfs); open_drawer runs on `worker`, in turn
// with the print jobs to the same printers, and writes one support-log line per opening.
// `worker` and `service` must outlive `table`'s use.
void add_usb_printer_commands(command_table& table, serial_worker& worker,
                              print::print_service& service);
}  // namespace pdv::bridge

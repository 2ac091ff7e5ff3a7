// Which device file a job's USB printer is now, and what the operator reads when it cannot be
// used. Only <dev>/usb/lpN is ever opened as a printer: nothing else on the machine is written.
#pragma once

#include <string>

#include "print/print_error.h"
#include "print/transport/usb_discovery.h"

namespace pdv::print {

// The address a job gives for "the USB printer attached, whichever it is".
inline constexpr const char* any_usb_printer = "USB";

// True when `address` is exactly <dev>/usb/lpN.
bool is_usb_printer_path(const std::string& address, const usb_roots& roots);

// The device to print on: the attached printer with `identity` when there is one (it may have
// moved from lp0 to lp1), else `address` when it is a USB printer's path, else, for "USB", the
// first printer attached. Fails with no_usb_printer when there is none, not_usb_printer when the
// address is not a USB printer's.
result<std::string> find_usb_device(const std::string& address, const usb_identity& identity,
                                    const usb_roots& roots);

}  // namespace pdv::print

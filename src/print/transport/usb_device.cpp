/*
 * Settles which device file to print on. The address is checked first, then a known identity is
 * searched among the attached printers, and only without a match does the address decide.
 */
#include "print/transport/usb_device.h"

#include <algorithm>
#include <cctype>

namespace pdv::print {

bool is_usb_printer_path(const std::string& address, const usb_roots& roots) {
  const std::string prefix = (roots.dev / "usb" / "lp").lexically_normal().string();
  if (!address.starts_with(prefix)) return false;
  // With the default root, "/dev/usb/lp12" leaves "12"; the bare prefix leaves nothing and is
  // refused, as is a further path part.
  const std::string_view number = std::string_view(address).substr(prefix.size());
  return !number.empty() && number.size() <= 6 &&
         std::all_of(number.begin(), number.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

result<std::string> find_usb_device(const std::string& address, const usb_identity& identity,
                                    const usb_roots& roots) {
  const bool any = address.empty() || address == any_usb_printer;
  if (!any && !is_usb_printer_path(address, roots))
    return failure(failure_cause::not_usb_printer, address);
  const auto attached = list_usb_printers(roots);
  if (!identity.empty()) {
    for (const auto& printer : attached)
      if (same_usb_printer(identity, printer.identity)) return printer.device;
  }
  // The path is returned without checking that it is among the attached printers.
  if (!any) return address;
  if (attached.empty()) return failure(failure_cause::no_usb_printer);
  return attached.front().device;
}

}  // namespace pdv::print

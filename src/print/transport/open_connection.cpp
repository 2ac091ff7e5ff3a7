/*
 * Picks the transport from the descriptor's connection type, opens it and returns it behind the
 * common interface; an error from the device lookup or the open is passed on unchanged.
 */
#include "print/transport/open_connection.h"

#include "print/transport/tcp_printer_connection.h"
#include "print/transport/usb_device.h"
#include "print/transport/usb_printer_connection.h"

namespace pdv::print {
result<std::unique_ptr<printer_connection>> open_printer_connection(
    const printer_descriptor& printer, const connection_options& options) {
  if (printer.connection_type == network_connection) {
    tcp_printer_connection::options tcp;
    // Copies only the shared base part, the timeouts and the stop token; the port keeps its
    // default.
    static_cast<connection_options&>(tcp) = options;
    auto connection = tcp_printer_connection::open(printer.connection_address, std::move(tcp));
    if (!connection) return connection.error();
    return std::unique_ptr<printer_connection>(
        std::make_unique<tcp_printer_connection>(std::move(*connection)));
  }
  if (printer.connection_type == usb_connection) {
    // Looked up on each open, since the device number may have changed since the printer was
    // configured.
    auto device =
        find_usb_device(printer.connection_address, printer.usb, usb_roots::from_environment());
    if (!device) return device.error();
    auto connection = usb_printer_connection::open(*device, options);
    if (!connection) return connection.error();
    return std::unique_ptr<printer_connection>(
        std::make_unique<usb_printer_connection>(std::move(*connection)));
  }
  return failure(failure_cause::unsupported_connection);
}

}  // namespace pdv::print

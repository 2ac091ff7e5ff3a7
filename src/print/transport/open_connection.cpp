/*
 * Turns a printer descriptor into an open connection, handing back a TCP one behind the general
 * interface and an error for any other connection type.
 */
#include "print/transport/open_connection.h"

#include "print/transport/tcp_printer_connection.h"

namespace pdv::print {
namespace {

print_error unsupported_connection() {
  return detailed_error(std::string("error: \"") + unsupported_connection_text + "\" }");
}

}  // namespace

result<std::unique_ptr<printer_connection>> open_printer_connection(
    const printer_descriptor& printer, const connection_options& options) {
  if (printer.connection_type == network_connection) {
    tcp_printer_connection::options tcp;
    // Copies just the shared part, timeouts and stop token; options specific to TCP keep their
    // defaults.
    static_cast<connection_options&>(tcp) = options;
    auto connection = tcp_printer_connection::open(printer.connection_address, std::move(tcp));
    if (!connection) return connection.error();
    return std::unique_ptr<printer_connection>(
        std::make_unique<tcp_printer_connection>(std::move(*connection)));
  }
  return unsupported_connection();
}

}  // namespace pdv::print

// The one place a job's printer descriptor becomes a connection to the printer.
#pragma once

#include <memory>

#include "print/job/print_job.h"
#include "print/print_error.h"
#include "print/transport/printer_connection.h"

namespace pdv::print {

// Opens the connection the descriptor names: a network printer (connection type 3) on its
// address, port 9100, or a USB printer (connection type 1) on the device it is attached as now
// (usb_device.h). Any other type is refused as an unsupported_connection, having contacted nothing.
result<std::unique_ptr<printer_connection>> open_printer_connection(
    const printer_descriptor& printer, const connection_options& options = {});

}  // namespace pdv::print

// The one place a job's printer descriptor becomes a connection to the printer.
#pragma once

#include <memory>

#include "print/job/print_job.h"
#include "print/print_error.h"
#include "print/transport/printer_connection.h"

namespace pdv::print {

// Answer to a job for a kind of printer this terminal cannot print to.
inline constexpr const char* unsupported_connection_text =
    "O MacOS só tem suporte a impressora térmica com conexão de rede";

// Opens the connection the descriptor names: a network printer (connection type 3) on its
// address, port 9100. Any other type is refused with unsupported_connection_text (a detailed
// failure), having contacted nothing.
result<std::unique_ptr<printer_connection>> open_printer_connection(
    const printer_descriptor& printer, const connection_options& options = {});

}  // namespace pdv::print

// One job to one printer: its status first, then the bytes, then whether the paper lasted.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "print/page_sending.h"
#include "print/print_error.h"
#include "print/silent_printers.h"
#include "print/tcp_printer_connection.h"

namespace pdv::print {

struct delivery_context {
  // Printers known to give no status; a printer that gives none now is added.
  silent_printers& silent;
  // The printer's address, as the job names it.
  std::string address;
  // Told how many pages the printer has taken so far; may be empty.
  std::function<void(std::size_t)> pages_taken;
};

// Asks the printer's status (DLE EOT 1, 2, 4; skipped for a printer known to give none) and
// refuses, having sent nothing, when it is offline, out of paper, open or in error. Otherwise
// writes `job`, waits until the printer took it, asks DLE EOT 2 again (a paper end then fails
// the job, naming the pages sent) and ends the connection. Answers the warning to give with the
// success (paper near end), or empty text.
result<std::string> deliver_job(tcp_printer_connection& connection, const queued_job& job,
                                const delivery_context& context);

}  // namespace pdv::print

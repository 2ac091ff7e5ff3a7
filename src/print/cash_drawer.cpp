/*
 * Opens the cash drawer through the printer that the payload names. After connecting, it asks for
 * the printer's state unless the address is known not to answer, then writes the pulse. Failures
 * at each step, exceptions included, come back as answer text.
 */
#include "print/cash_drawer.h"

#include <exception>

#include "print/answer_text.h"
#include "print/escpos/printer_status.h"
#include "print/job/print_job.h"
#include "print/print_service.h"
#include "print/transport/open_connection.h"

namespace pdv::print {

status send_drawer_pulse(printer_connection& connection, silent_printers& silent,
                         const std::string& address) {
  // A printer that gives no status is remembered by address and still gets its pulse; later calls
  // sharing `silent` skip the question.
  if (!silent.contains(address)) {
    auto answers = ask_status(connection);
    if (!answers) return answers.error();
    if (!*answers) {
      silent.remember(address);
    } else if (const printer_state state = state_of(**answers); state == printer_state::failed) {
      // A printer without paper or with its cover open still works its drawer port.
      return failure(refusal_cause(state));
    }
  }
  if (auto written = connection.write_all(drawer_pulse); !written) return written.error();
  // The result of finish() is the outcome, so a failure after the bytes were written is still
  // reported.
  return connection.finish();
}

std::string print_service::open_drawer(std::string_view payload, std::stop_token stop) {
  try {
    auto printer = parse_printer_of(payload);
    if (!printer) return answer_text(printer.error());
    connection_options options;
    options.stop = std::move(stop);
    auto connection = open_printer_connection(*printer, options);
    if (!connection) return answer_text(connection.error());
    return answer_text(send_drawer_pulse(**connection, m_silent, printer->connection_address));
  } catch (...) {
    return answer_text(print_error{});
  }
}

std::string open_drawer(std::string_view payload, std::stop_token stop) {
  print_service service;
  return service.open_drawer(payload, std::move(stop));
}

}  // namespace pdv::print

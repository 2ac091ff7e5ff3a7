// The printing engine's entry points, called by the command bridge.
#pragma once

#include <stop_token>
#include <string>
#include <string_view>

#include "print/job/print_job.h"
#include "print/print_progress.h"
#include "print/delivery/job_delivery.h"
#include "print/delivery/silent_printers.h"

namespace pdv::print {

// Appended to "OK", after a line break, when a job printed but the operator should know
// something (paper near end): "OK\nPouco papel na impressora.".
inline constexpr char warning_separator = '\n';

// One per application: remembers, until the application ends, which printers give no status,
// and publishes the progress of the job being printed. Its operations never throw.
class print_service {
 public:
  // Runs one `print` job: `payload` is the JSON text of a print job (printer + job with action
  // and payload, optional `firstPage`). Checks every page first, asks the printer's status,
  // then draws and sends the pages one after another from `firstPage` and waits until the
  // printer has taken them; `hooks` hear of it on the calling thread. Answers "OK" (with a
  // warning after a line break when there is one) after the pages were sent, otherwise the
  // error text shown to the operator. A stop request abandons the job. Blocks for as long as
  // the printer's bounds allow: call it off the main thread.
  std::string print(std::string_view payload, std::stop_token stop = {},
                    const print_hooks& hooks = {});
  // The same for a job the caller has parsed (`document`, its order moved out).
  std::string print_parsed(json document, std::stop_token stop = {}, const print_hooks& hooks = {});

  // Runs one `print_test` job: `payload` is the JSON text of a print job whose job has `text`.
  // Same answer convention as print().
  std::string print_test(std::string_view payload, std::stop_token stop = {});
  std::string print_test_parsed(const json& document, std::stop_token stop = {});

  // Connects to the printer at `address` and asks its status afresh; answers the state's name
  // (printer_status.h). Blocks up to the connect bound plus three status bounds.
  std::string check_printer(const std::string& address, std::stop_token stop = {});
  // The same for the printer a job's descriptor names (a USB printer's device found as for a job).
  std::string check_printer(const printer_descriptor& printer, std::stop_token stop = {});

  // Runs one `open_drawer` command: `payload` is the JSON text of {printer}. Sends the cash
  // drawer's pulse alone (cash_drawer.h); same answer convention as print().
  std::string open_drawer(std::string_view payload, std::stop_token stop = {});

  // The job printing now, when it has more than progress_min_pages pages. Any thread.
  print_progress progress() const { return m_progress.now(); }

  // Jobs of more pages than this report their progress.
  static constexpr std::size_t progress_min_pages = 5;

 private:
  silent_printers m_silent;
  progress_board m_progress;
};

// One job through a print_service of its own (nothing remembered between calls).
std::string print(std::string_view payload, std::stop_token stop = {},
                  const print_hooks& hooks = {});
std::string print_test(std::string_view payload, std::stop_token stop = {});

}  // namespace pdv::print

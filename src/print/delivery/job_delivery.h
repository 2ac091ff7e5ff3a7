// One job to one printer: its status first, then the pages one after another, then whether the
// paper lasted.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "print/delivery/silent_printers.h"
#include "print/print_error.h"
#include "print/transport/printer_connection.h"

namespace pdv::print {

// What a job's caller hears of it while it prints, on the thread that prints.
struct print_hooks {
  // Once, right before the first byte of the job's pages is written (the status check passed):
  // the job's pages and the 1-based page the print starts at.
  std::function<void(std::size_t total, std::size_t first)> sending;
  // Each time the count of the job's pages the printer has taken grows; pages before the first
  // page sent count as taken. Taken is not printed: a printer that loses power loses what it
  // took and had not printed yet.
  std::function<void(std::size_t taken)> pages_taken;
  // Each time the count of the job's pages known to be on paper grows: as the printer confirms
  // each page (a model that answers process ID requests), else once the whole job ended well.
  // Pages before the first page sent count as printed.
  std::function<void(std::size_t printed)> pages_printed;
  // Once, when the job fails: its cause. A printer that said it ran out of paper was still
  // talking and confirmed every page it printed; one that went quiet or whose connection ended
  // under it (power, cable, reset) may have printed a page whose confirmation was lost.
  std::function<void(failure_cause cause)> failed;
};

struct delivery_context {
  // Printers known to give no status; a printer that gives none now is added.
  silent_printers& silent;
  // The printer's address, as the job names it.
  std::string address;
  print_hooks hooks;
  // Bytes written after the status check and before the first page (a cash drawer's pulse).
  std::vector<std::uint8_t> preamble;
  // The printer answers process ID requests (process_confirmation.h): each page is confirmed,
  // and waited for up to `stall` at a time.
  bool confirms = false;
  std::chrono::milliseconds stall = printer_timeouts::from_environment().stall;
};

// The pages of a job to send: `total` pages, of which those from `first` (0-based) on are sent,
// each page's bytes answered by `next` in order.
struct outgoing_pages {
  std::size_t total = 0;
  std::size_t first = 0;
  std::function<result<std::vector<std::uint8_t>>()> next;
};

// How a delivered job ended.
struct delivery_report {
  // It printed, but the paper is near its end: the operator is warned.
  bool paper_low = false;
};

// Asks the printer's status (DLE EOT 1, 2, 4; skipped for a printer known to give none) and
// refuses, having sent nothing, when it is offline, out of paper, open or in error. Otherwise
// writes the preamble and the pages one after another, waits until the printer took them, asks
// DLE EOT 2 again (a paper end then fails the job, naming the pages taken) and ends the
// connection. A printer that confirms has each page confirmed (the job fails as unconfirmed
// when it stops confirming for the stall bound); one that gave status before the pages and
// answers nothing after them fails as unconfirmed too (it may have lost its power, and what it
// held). Answers what the operator should hear with the success.
result<delivery_report> deliver_job(printer_connection& connection, const outgoing_pages& pages,
                                    const delivery_context& context);

}  // namespace pdv::print

// One job to one printer: its status first, then the pages one after another, then whether the
// paper lasted.
#pragma once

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
  // page sent count as taken.
  std::function<void(std::size_t taken)> pages_taken;
};

struct delivery_context {
  // Printers known to give no status; a printer that gives none now is added.
  silent_printers& silent;
  // The printer's address, as the job names it.
  std::string address;
  print_hooks hooks;
  // Bytes written after the status check and before the first page (a cash drawer's pulse).
  std::vector<std::uint8_t> preamble;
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
// connection. Answers what the operator should hear with the success.
result<delivery_report> deliver_job(printer_connection& connection, const outgoing_pages& pages,
                                    const delivery_context& context);

}  // namespace pdv::print

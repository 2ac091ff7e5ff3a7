/*
 * Builds the log line for one print from its payload, answer and duration. The payload is tried as
 * a print job first, then as a test page, and gets a fixed text when neither parser accepts it.
 */
#include "support/print_log.h"

#include "print/job/print_job.h"

namespace pdv::support {

namespace {

std::size_t page_count(const print::print_job& job) {
  for (const char* list : {"ticketList", "voucherList"}) {
    // The first list that is an array decides, even when empty: an empty ticketList beside three
    // vouchers counts as 0.
    const auto found = job.payload.is_object() ? job.payload.find(list) : job.payload.end();
    if (found != job.payload.end() && found->is_array()) return found->size();
  }
  return 0;
}

}  // namespace

std::string print_log_line(std::string_view payload, std::string_view answer, long milliseconds) {
  const auto timing = " in " + std::to_string(milliseconds) + " ms: " + std::string(answer);
  if (const auto job = print::parse_print_job(payload); job) {
    const auto& j = job.value();
    return j.action + " to " + j.printer.connection_address + " (" + std::to_string(j.paper_width) +
           " mm): " + std::to_string(page_count(j)) + (page_count(j) == 1 ? " page" : " pages") +
           timing;
  }
  if (const auto test = print::parse_test_print_job(payload); test) {
    return "test page to " + test.value().printer.connection_address + timing;
  }
  return "unreadable job" + timing;
}

}  // namespace pdv::support

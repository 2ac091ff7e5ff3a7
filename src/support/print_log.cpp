/*
 * Turns a print job's JSON into a short line for the log without copying the order's contents. The
 * summary first tries the document as a ticket job, using a reduced copy for parsing and the
 * original only for counting pages, then as a test page, and finally falls back to a fixed text.
 */
#include "support/print_log.h"

#include "bridge/json_depth.h"
#include "print/job/print_job.h"

namespace pdv::support {

namespace {

// The first of the two lists that is an array decides, even if empty: three entries in ticketList
// give 3 and voucherList is not looked at. Missing or mistyped levels give 0.
std::size_t page_count(const json& document) {
  const auto job = document.find("job");
  if (job == document.end() || !job->is_object()) return 0;
  const auto order = job->find("payload");
  if (order == job->end() || !order->is_object()) return 0;
  for (const char* list : {"ticketList", "voucherList"}) {
    const auto found = order->find(list);
    if (found != order->end() && found->is_array()) return found->size();
  }
  return 0;
}

}  // namespace

// Accepts any JSON value: the is_object checks come before each lookup, so a null or discarded
// document is not searched.
std::string print_job_summary(const json& document) {
  const auto job = document.is_object() ? document.find("job") : document.end();
  const bool has_text = job != document.end() && job->is_object() && job->contains("text");
  // A job with a "text" member skips the ticket form and is tried as a test page.
  if (!has_text) {
    // Only the printer and the action are read: the order stays where it is.
    json head = json::object();
    for (const char* name : {"printer", "firstPage"})
      if (document.is_object() && document.contains(name)) head[name] = document[name];
    if (job != document.end() && job->is_object())
      head["job"] = {{"action", job->value("action", json())}};
    if (const auto parsed = print::parse_print_document(std::move(head)); parsed) {
      const auto& j = parsed.value();
      const std::size_t pages = page_count(document);
      // A cash sale's job opens the drawer too: that opening is on the same line.
      const char* drawer = j.printer.open_drawer ? " with the drawer" : "";
      return j.action + " to " + j.printer.connection_address + " (" +
             std::to_string(j.paper_width) + " mm)" + drawer + ": " + std::to_string(pages) +
             (pages == 1 ? " page" : " pages");
    }
  }
  // Also reached when the ticket form did not parse.
  if (const auto test = print::parse_test_print_document(document); test)
    return "test page to " + test.value().printer.connection_address;
  return "unreadable job";
}

std::string print_log_line(std::string_view payload, std::string_view answer, long milliseconds) {
  json document;
  // Nesting is measured before parsing, and a payload too deep leaves `document` null. Malformed
  // JSON yields a discarded value instead of an exception.
  if (!json_nesting_exceeds(payload)) document = json::parse(payload, nullptr, false);
  return print_job_summary(document) + " in " + std::to_string(milliseconds) +
         " ms: " + std::string(answer);
}

}  // namespace pdv::support

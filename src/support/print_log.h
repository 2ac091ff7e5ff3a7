// The support log's line for one print: printer, page count, time taken and the answer. Nothing of
// the order itself (buyer names and documents stay out of the log).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include <glib.h>

#include "bridge/json.h"

namespace pdv::support {

// What a print job is, as its log line starts: "printTicket to 127.0.0.1 (80 mm): 3 pages", "test
// page to 127.0.0.1", or "unreadable job".
std::string print_job_summary(const json& document);

// "printTicket to 127.0.0.1 (80 mm): 3 pages in 412 ms: OK". An unreadable job is told as such.
std::string print_log_line(std::string_view payload, std::string_view answer, long milliseconds);

// Runs `print` (which answers the command's text), writes the line of the job `summary`
// (print_job_summary, taken before the job is handed over) to the log (GLib's, which the
// windowed application routes to the support log) and answers the text.
template <typename Print>
std::string logged_print(const std::string& summary, Print&& print) {
  const auto started = std::chrono::steady_clock::now();
  std::string answer = print();
  const auto taken = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  g_message("print: %s in %ld ms: %s", summary.c_str(), static_cast<long>(taken.count()),
            answer.c_str());
  return answer;
}

}  // namespace pdv::support

/*
 * Sends one job over an open connection, with a status check before and after. A printer known to
 * be silent skips both checks. On success the returned string is a warning for the operator, or
 * empty.
 */
#include "print/job_delivery.h"

#include <algorithm>

#include "print/printer_status.h"

namespace pdv::print {
namespace {

// Pages whose last byte is among the first `taken` bytes of the job.
std::size_t pages_within(const queued_job& job, std::size_t taken) {
  // page_ends must be ascending. With ends at 100 and 250, 250 bytes taken count as 2 pages and
  // 249 as 1.
  return static_cast<std::size_t>(
      std::upper_bound(job.page_ends.begin(), job.page_ends.end(), taken) - job.page_ends.begin());
}

}  // namespace

result<std::string> deliver_job(tcp_printer_connection& connection, const queued_job& job,
                                const delivery_context& context) {
  std::string warning;
  bool gives_status = !context.silent.contains(context.address);
  if (gives_status) {
    auto answers = ask_status(connection);
    if (!answers) return answers.error();
    if (!*answers) {
      // Printed to as before; later jobs do not wait for it again.
      context.silent.remember(context.address);
      gives_status = false;
    } else {
      const printer_state state = state_of(**answers);
      if (auto refusal = refusal_text(state); !refusal.empty())
        return plain_error(std::string(refusal));
      if (state == printer_state::paper_low) warning = paper_low_text;
    }
  }

  // The connection's counters may already include earlier traffic, so these marks make them
  // relative to the job. They are read after ask_status so that its answers are not counted as the
  // job's.
  const std::size_t written_before = connection.written_bytes();
  const std::size_t received_before = connection.received_bytes();
  std::function<void(std::size_t)> taken;
  if (context.pages_taken)
    taken = [&](std::size_t bytes) {
      context.pages_taken(pages_within(job, bytes > written_before ? bytes - written_before : 0));
    };
  if (auto written = connection.write_all(job.bytes, taken); !written) return written.error();
  if (auto drained = connection.wait_until_taken(taken); !drained) return drained.error();

  if (gives_status) {
    // No answer here is not a failure: only a reported paper end turns a fully taken job into an
    // error.
    auto cause = ask_offline_cause(connection, status_requests_in(job.bytes), received_before);
    if (!cause) return cause.error();
    if (*cause && stopped_by_paper_end(**cause))
      return plain_error(paper_ran_out_text(job.page_ends.size()));
  }
  if (auto finished = connection.finish(); !finished) return finished.error();
  return warning;
}

}  // namespace pdv::print

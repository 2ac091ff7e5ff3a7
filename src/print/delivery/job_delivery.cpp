#include "print/delivery/job_delivery.h"

#include <algorithm>

#include "print/escpos/printer_status.h"

namespace pdv::print {
namespace {

// Counts the pages the printer has taken, from where each page's bytes end in the connection's
// written bytes, and tells the caller as the count grows.
class taken_pages {
 public:
  taken_pages(const outgoing_pages& pages, const print_hooks& hooks)
      : m_hooks(hooks), m_count(pages.first) {}

  void page_written(std::size_t ends_at) { m_page_ends.push_back(ends_at); }
  void bytes_taken(std::size_t bytes) {
    const auto within = static_cast<std::size_t>(
        std::upper_bound(m_page_ends.begin(), m_page_ends.end(), bytes) - m_page_ends.begin());
    grow_to(m_first_sent + within);
  }
  void all_taken() { grow_to(m_first_sent + m_page_ends.size()); }
  std::size_t count() const { return m_count; }
  taken_fn callback() {
    return [this](std::size_t bytes) { bytes_taken(bytes); };
  }
  void set_first_sent(std::size_t first) { m_first_sent = first; }

 private:
  void grow_to(std::size_t count) {
    if (count <= m_count) return;
    m_count = count;
    if (m_hooks.pages_taken) m_hooks.pages_taken(count);
  }

  const print_hooks& m_hooks;
  std::size_t m_count;
  std::size_t m_first_sent = 0;
  std::vector<std::size_t> m_page_ends;
};

print_error paper_ran_out(std::size_t taken, std::size_t total) {
  print_error error = failure(failure_cause::paper_ran_out);
  error.taken = taken;
  error.total = total;
  return error;
}

}  // namespace

result<delivery_report> deliver_job(printer_connection& connection, const outgoing_pages& pages,
                                    const delivery_context& context) {
  delivery_report report;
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
      if (auto refusal = refusal_cause(state); refusal != failure_cause::none)
        return failure(refusal);
      report.paper_low = state == printer_state::paper_low;
    }
  }

  const std::size_t received_before = connection.received_bytes();
  std::size_t requests_in_job = status_requests_in(context.preamble);
  if (!context.preamble.empty())
    if (auto written = connection.write_all(context.preamble); !written) return written.error();

  taken_pages taken(pages, context.hooks);
  taken.set_first_sent(pages.first);
  const taken_fn on_taken = taken.callback();
  if (pages.first < pages.total && context.hooks.sending)
    context.hooks.sending(pages.total, pages.first + 1);
  for (std::size_t k = pages.first; k < pages.total; ++k) {
    auto bytes = pages.next();
    if (!bytes) return bytes.error();
    requests_in_job += status_requests_in(*bytes);
    taken.page_written(connection.written_bytes() + bytes->size());
    if (auto written = connection.write_all(*bytes, on_taken); !written) return written.error();
  }
  if (auto drained = connection.wait_until_taken(on_taken); !drained) return drained.error();

  if (gives_status) {
    auto cause = ask_offline_cause(connection, requests_in_job, received_before);
    if (!cause) return cause.error();
    if (*cause && stopped_by_paper_end(**cause)) return paper_ran_out(taken.count(), pages.total);
  }
  if (auto finished = connection.finish(); !finished) return finished.error();
  taken.all_taken();
  return report;
}

}  // namespace pdv::print

#include "print/delivery/job_delivery.h"

#include <algorithm>

#include "print/delivery/process_confirmation.h"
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

// A page prints in well under a second: a printer that confirmed none of the job's pages this
// long after taking them all does not confirm.
constexpr std::chrono::milliseconds first_confirmation_bound{3000};

print_error pages_failure(failure_cause cause, std::size_t taken, std::size_t total) {
  print_error error = failure(cause);
  error.taken = taken;
  error.total = total;
  return error;
}

// Counts the pages the printer confirms, from what it sends, for as long as it lives; the
// connection stops showing it its bytes when it goes.
class confirmed_pages {
 public:
  confirmed_pages(printer_connection& connection, const outgoing_pages& pages,
                  const print_hooks& hooks, bool watching)
      : m_connection(connection), m_hooks(hooks), m_confirmations(pages.first) {
    if (!watching) return;
    m_connection.watch_received([this](std::span<const std::uint8_t> bytes) {
      const std::size_t before = m_confirmations.confirmed();
      m_confirmations.feed(bytes);
      m_any = m_any || m_confirmations.response_bytes() > 0;
      if (m_confirmations.confirmed() > before && m_hooks.pages_printed)
        m_hooks.pages_printed(m_confirmations.confirmed());
    });
  }
  ~confirmed_pages() { m_connection.watch_received({}); }
  confirmed_pages(const confirmed_pages&) = delete;
  confirmed_pages& operator=(const confirmed_pages&) = delete;

  std::size_t count() const { return m_confirmations.confirmed(); }
  std::size_t response_bytes() const { return m_confirmations.response_bytes(); }

  // Reads until page `total` is confirmed; fails as unconfirmed when no page is for `stall`.
  // A printer that confirmed nothing within `first` (its model's clone without process IDs, say)
  // is answered as not confirming: the status request after the job decides then.
  status await(std::size_t total, std::chrono::milliseconds stall,
               std::chrono::milliseconds first) {
    using clock = printer_connection::clock;
    const std::size_t before = count();
    auto deadline = clock::now() + (m_any ? stall : std::min(stall, first));
    std::size_t seen = count();
    std::uint8_t sink[64];
    while (count() < total) {
      const auto now = clock::now();
      if (now >= deadline && count() == before && !m_any) return success();
      if (now >= deadline) return pages_failure(failure_cause::unconfirmed, count(), total);
      auto got =
          m_connection.read_some(sink, std::min(deadline, now + std::chrono::milliseconds(50)));
      if (!got) return got.error();
      if (count() > seen) {
        seen = count();
        deadline = clock::now() + stall;
      }
    }
    return success();
  }

 private:
  printer_connection& m_connection;
  const print_hooks& m_hooks;
  process_confirmations m_confirmations;
  bool m_any = false;  // some page of this job was confirmed: the printer does confirm
};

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
  confirmed_pages confirmed(connection, pages, context.hooks, context.confirms);
  // While the printer's input is full, what it sent is read: a confirmation read before a power
  // loss cuts the connection is a page not printed twice.
  const taken_fn on_taken = [&taken, &connection, confirms = context.confirms](std::size_t bytes) {
    taken.bytes_taken(bytes);
    if (confirms) drop_pending_input(connection);
  };
  if (pages.first < pages.total && context.hooks.sending)
    context.hooks.sending(pages.total, pages.first + 1);
  for (std::size_t k = pages.first; k < pages.total; ++k) {
    auto bytes = pages.next();
    if (!bytes) return bytes.error();
    requests_in_job += status_requests_in(*bytes);
    if (context.confirms) {
      const auto request = process_id_request(k + 1);
      bytes->insert(bytes->end(), request.begin(), request.end());
    }
    taken.page_written(connection.written_bytes() + bytes->size());
    if (auto written = connection.write_all(*bytes, on_taken); !written) return written.error();
  }
  if (auto drained = connection.wait_until_taken(on_taken); !drained) return drained.error();
  if (context.confirms && pages.first < pages.total)
    if (auto printed = confirmed.await(pages.total, context.stall, first_confirmation_bound);
        !printed)
      return printed.error();

  if (gives_status) {
    // The confirmations are not answers to status requests.
    auto cause = ask_offline_cause(connection, requests_in_job,
                                   received_before + confirmed.response_bytes());
    if (!cause) return cause.error();
    if (*cause && stopped_by_paper_end(**cause))
      return pages_failure(failure_cause::paper_ran_out, taken.count(), pages.total);
    if (!*cause && confirmed.count() < pages.total)
      return pages_failure(failure_cause::unconfirmed, confirmed.count(), pages.total);
  }
  if (auto finished = connection.finish(); !finished) return finished.error();
  taken.all_taken();
  if (context.hooks.pages_printed && pages.total > pages.first)
    context.hooks.pages_printed(pages.total);
  return report;
}

}  // namespace pdv::print

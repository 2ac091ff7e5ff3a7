// What a print tells its caller while it prints, and a print that starts part-way: `firstPage`,
// the sending and pages-taken hooks, and a printer that never takes the job. Each printer is a
// real listener on an address of its own (127.0.31.x).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "faulty_printer.h"
#include "job_fixtures.h"
#include "local_printer.h"
#include "print/answer_text.h"
#include "print/delivery/job_delivery.h"
#include "print/job/print_job.h"
#include "print/print_service.h"
#include "print/transport/printer_connection.h"
#include "print/transport/tcp_printer_connection.h"

namespace pdv::print::testing {
namespace {

using bytes = std::vector<std::uint8_t>;

// Each ticket gets its own text, F-1, F-2 and so on, so the pages differ and a job resumed at the
// wrong page cannot match by chance.
json tickets(int count) {
  std::vector<json> list;
  for (int k = 1; k <= count; ++k) list.push_back(complete_ticket("F-" + std::to_string(k)));
  return ticket_order(list);
}

// A null first_page leaves the member out altogether, which is how a job that starts at page 1 is
// written here.
std::string job_from(const std::string& address, int count, json first_page) {
  json document =
      json::parse(print_payload(network_printer(address), "printTicket", tickets(count)));
  if (!first_page.is_null()) document["firstPage"] = first_page;
  return document.dump();
}

// Counts the start of the cut command, 1D 56 41, and ignores the byte after it, so cuts with
// different feeds count alike. Streams shorter than three bytes give 0.
std::size_t cuts_in(const bytes& stream) {
  std::size_t cuts = 0;
  for (std::size_t k = 2; k < stream.size(); ++k)
    if (stream[k - 2] == 0x1D && stream[k - 1] == 0x56 && stream[k] == 0x41) ++cuts;
  return cuts;
}

// Prints five pages whole, then the same job from page 3, each to its own printer. The second
// stream must be the tail of the first, with 3 cuts in it and 2 in what was skipped.
TEST(print_hooks, a_first_page_sends_the_rest_of_the_same_job) {
  bytes whole;
  {
    local_printer printer("127.0.31.1");
    EXPECT_EQ(print(job_from(printer.address(), 5, nullptr)), "OK");
    auto connections = printer.received();
    ASSERT_EQ(connections.size(), 1u);
    whole = job_stream(connections[0]);
  }
  local_printer printer("127.0.31.2");
  EXPECT_EQ(print(job_from(printer.address(), 5, 3)), "OK");
  auto connections = printer.received();
  ASSERT_EQ(connections.size(), 1u);
  const bytes rest = job_stream(connections[0]);
  ASSERT_FALSE(rest.empty());
  // Checked before the comparison below steps back rest.size() bytes from the end of whole.
  ASSERT_LT(rest.size(), whole.size());
  // Pages 3 to 5 exactly as the whole job sends them: its tail, from the end of page 2.
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), whole.end() - rest.size()));
  EXPECT_EQ(cuts_in(rest), 3u);
  const bytes head(whole.begin(), whole.end() - rest.size());
  EXPECT_EQ(cuts_in(head), 2u);
  // A cut between pages, followed by a one-line feed (ESC d 1). The skipped part must end with all
  // of it, so the resumed job does not start with a leftover feed.
  const bytes inner_cut = {0x1D, 0x56, 0x41, 0x01, 0x1B, 0x64, 0x01};
  EXPECT_TRUE(std::equal(inner_cut.begin(), inner_cut.end(), head.end() - inner_cut.size()));
}

// Page 6 of 5 gets an answer of its own, since the page count has to be known to refuse it; zero,
// negative, fractional and text values share one. A single printer serves all the cases and must
// end with no connection.
TEST(print_hooks, a_bad_first_page_is_refused_before_the_printer_is_contacted) {
  struct refusal_case {
    json first_page;
    std::string answer;
  };
  const refusal_case cases[] = {
      {0, invalid_first_page_text},
      {-2, invalid_first_page_text},
      {1.5, invalid_first_page_text},
      {"2", invalid_first_page_text},
      {6, "A impressão tem 5 páginas: não é possível começar pela página 6."},
  };
  local_printer printer("127.0.31.3");
  for (const auto& c : cases)
    EXPECT_EQ(print(job_from(printer.address(), 5, c.first_page)), c.answer) << c.first_page;
  EXPECT_TRUE(printer.received().empty()) << "no connection at all";
}

// Counts are in pages of the whole job, not of the part sent. For {3, 4}, sending reports 4 pages
// from page 3, and the taken counts start at 3 or more and end at 4.
TEST(print_hooks, sending_comes_once_before_the_pages_and_taken_pages_count_the_whole_job) {
  struct hook_case {
    json first_page;
    int pages;  // more than print_service::progress_min_pages also reports progress
  };
  for (const auto& c : {hook_case{nullptr, 3}, hook_case{3, 4}, hook_case{4, 8}}) {
    local_printer printer("127.0.31.4");
    std::vector<std::pair<std::size_t, std::size_t>> sending;
    std::vector<std::size_t> taken;
    print_hooks hooks;
    hooks.sending = [&](std::size_t total, std::size_t first) {
      EXPECT_TRUE(taken.empty()) << "nothing is taken before it is sent";
      sending.emplace_back(total, first);
    };
    hooks.pages_taken = [&](std::size_t count) { taken.push_back(count); };
    print_service service;
    EXPECT_EQ(service.print(job_from(printer.address(), c.pages, c.first_page), {}, hooks), "OK");
    // A job without firstPage must be reported as starting at page 1.
    const std::size_t first = c.first_page.is_null() ? 1 : c.first_page.get<std::size_t>();
    ASSERT_EQ(sending.size(), 1u) << c.pages;
    EXPECT_EQ(sending[0], std::make_pair(std::size_t(c.pages), first));
    ASSERT_FALSE(taken.empty());
    // Sorted with no equal neighbours means strictly increasing, so a repeated count fails as
    // well.
    EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()) &&
                std::adjacent_find(taken.begin(), taken.end()) == taken.end())
        << "told only as the count grows";
    EXPECT_GE(taken.front(), first) << "the pages before the first count as taken";
    EXPECT_EQ(taken.back(), std::size_t(c.pages));
    printer.received();
  }
}

// Only the request with n = 4 gets a different answer: 0x72 is the ready byte 0x12 with the two
// paper-end bits, 0x60, added. The hook must stay silent, since it promises that pages are about
// to go out.
TEST(print_hooks, a_printer_refused_at_the_status_check_hears_of_no_sending) {
  local_printer printer("127.0.31.5", false, [](const status_request_seen& seen) {
    return std::optional<std::uint8_t>(seen.n == 4 ? 0x72 : 0x12);  // paper end
  });
  bool sent = false;
  print_hooks hooks;
  hooks.sending = [&](std::size_t, std::size_t) { sent = true; };
  print_service service;
  EXPECT_EQ(service.print(job_from(printer.address(), 2, nullptr), {}, hooks),
            "A impressora está sem papel.");
  EXPECT_FALSE(sent);
}

// The stall limit is cut to 600 ms to keep the test short, and the expected answer quotes that
// same figure. The variable is removed straight after the print so that later tests in the process
// do not inherit it.
TEST(print_hooks, a_silent_printer_that_never_takes_the_job_is_a_failed_print) {
  ::setenv("PDV_PRINTER_STALL_MS", "600", 1);
  // No status answer before or after, and its buffers fill: the job never all goes.
  faulty_printer printer("127.0.31.6", printer_fault::never_reads);
  std::vector<std::size_t> taken;
  print_hooks hooks;
  hooks.pages_taken = [&](std::size_t count) { taken.push_back(count); };
  print_service service;
  const std::string answer = service.print(job_from(printer.address(), 3, nullptr), {}, hooks);
  ::unsetenv("PDV_PRINTER_STALL_MS");
  EXPECT_EQ(answer, stalled_text(std::chrono::milliseconds(600)));
  // Some pages may have counted as taken before the buffers filled, so anything below 3 is
  // accepted, including no report at all.
  EXPECT_TRUE(taken.empty() || taken.back() < 3u) << "not every page was taken";
}

// Calls deliver_job directly with a tiny hand-made page, so the whole stream can be compared byte
// for byte: 9 bytes of status requests, 5 of drawer pulse, 7 of page and 3 of closing request, 24
// in all.
TEST(print_hooks, a_preamble_goes_after_the_status_check_and_before_the_first_page) {
  local_printer printer("127.0.31.7");
  const bytes drawer_pulse = {0x1B, 0x70, 0x00, 0x19, 0xFA};
  const bytes page = {0x1B, 0x61, 0x01, 0x1D, 0x56, 0x41, 0x00};
  {
    auto connection = tcp_printer_connection::open(printer.address());
    ASSERT_TRUE(connection.ok());
    silent_printers silent;
    const delivery_context context{silent, printer.address(), {}, drawer_pulse};
    const outgoing_pages pages{1, 0, [&] { return result<bytes>(page); }};
    EXPECT_TRUE(deliver_job(*connection, pages, context).ok());
  }
  auto connections = printer.received();
  ASSERT_EQ(connections.size(), 1u);
  bytes expected = status_requests_before;
  expected.insert(expected.end(), drawer_pulse.begin(), drawer_pulse.end());
  expected.insert(expected.end(), page.begin(), page.end());
  expected.insert(expected.end(), status_request_after.begin(), status_request_after.end());
  EXPECT_EQ(connections[0], expected);
}

}  // namespace
}  // namespace pdv::print::testing

// Printer status around each job: the states a printer reports and what the operator is told,
// printers that give no status, paper that runs out mid-job, and bytes nobody asked for. Each
// printer is a real listener on an address of its own (127.0.26.x).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "job_fixtures.h"
#include "local_printer.h"
#include "print/answer_text.h"
#include "print/escpos/printer_status.h"
#include "print/print_service.h"
#include "print/transport/tcp_printer_connection.h"
#include "test_support.h"

namespace pdv::print::testing {
namespace {

using bytes = std::vector<std::uint8_t>;
using clock = std::chrono::steady_clock;

// A printer whose answers to DLE EOT 1, 2 and 4 are fixed.
status_answer_fn answering(std::uint8_t printer, std::uint8_t cause, std::uint8_t paper) {
  // The captures are copies, so the returned function can outlive the call. A request with any
  // other n gets 0x12, the same byte as a printer with nothing to report.
  return [=](const status_request_seen& seen) -> std::optional<std::uint8_t> {
    return seen.n == 1 ? printer : seen.n == 2 ? cause : seen.n == 4 ? paper : 0x12;
  };
}

// An empty optional stands for silence: no byte is written back, so the asking side can only wait
// out its bound.
std::optional<std::uint8_t> never_answers(const status_request_seen&) {
  return std::nullopt;
}

// Both calls with the same address build the same three codes, which lets a test compare the
// streams of separate jobs byte for byte.
std::string three_tickets(const std::string& address, int paper_width = 80) {
  return print_payload(
      network_printer(address, paper_width), "printTicket",
      ticket_order({complete_ticket("S-1"), complete_ticket("S-2"), complete_ticket("S-3")}));
}

// The job's bytes as a printer that answers everything receives them.
bytes reference_stream(const std::string& address, const std::string& payload) {
  // The listener must be up before the print, and `payload` must name this same address. Anything
  // but exactly one connection gives an empty result, so a caller can tell a failed reference from
  // a usable one.
  local_printer printer(address);
  EXPECT_EQ(print(payload), "OK");
  auto connections = printer.received();
  return connections.size() == 1 ? job_stream(connections[0]) : bytes{};
}

// One row of the table: the three status bytes the fake printer gives, the exact text the print
// must return, and whether the job may follow the status requests.
struct state_case {
  const char* name;
  std::uint8_t printer, cause, paper;  // answers to DLE EOT 1, 2, 4
  std::string answer;
  bool job_sent;
};

// The int is the last octet of the printer's address, so each case has a listener of its own: case
// 3 prints to 127.0.26.3.
class printer_states : public ::testing::TestWithParam<std::pair<int, state_case>> {};

TEST_P(printer_states, answered_with_their_text_and_nothing_sent_where_nothing_should_be) {
  const auto& [octet, c] = GetParam();
  private_tmpdir tmp;
  const std::string address = "127.0.26." + std::to_string(octet);
  local_printer printer(address, false, answering(c.printer, c.cause, c.paper));

  const auto started = clock::now();
  EXPECT_EQ(print(three_tickets(address)), c.answer);
  // Each request is answered at once: far below one status bound for all three.
  EXPECT_LT(clock::now() - started, std::chrono::seconds(2));

  auto connections = printer.received();
  // Status requests and job share one connection. A second connection here would mean the print
  // had reconnected between asking and sending.
  ASSERT_EQ(connections.size(), 1u);
  // A job that goes out is measured by size alone. A refused one is compared exactly, so even one
  // stray job byte after the requests fails the case.
  if (c.job_sent)
    EXPECT_GT(job_stream(connections[0]).size(), 50'000u);
  else
    EXPECT_EQ(connections[0], status_requests_before) << "only the status requests went out";
  EXPECT_TRUE(tmp.dir().entries().empty()) << "a page file was left behind";
}

// Each byte is 0x12 plus the bits that report a state: 0x1A adds 0x08 for offline, 0x16 adds 0x04
// for an open cover, 0x32 adds 0x20 for a stop at paper end, 0x52 adds 0x40 for an error. For the
// paper sensor, 0x1E adds 0x0C for near end and 0x72 adds 0x60 for end. Case 4 shows that the
// sensor alone is enough to refuse the job.
INSTANTIATE_TEST_SUITE_P(
    cases, printer_states,
    ::testing::Values(std::pair{1, state_case{"ready", 0x12, 0x12, 0x12, "OK", true}},
                      std::pair{2, state_case{"paper_near_end", 0x12, 0x12, 0x1E,
                                              "OK\nPouco papel na impressora.", true}},
                      std::pair{3, state_case{"paper_end_stop", 0x1A, 0x32, 0x72,
                                              "A impressora está sem papel.", false}},
                      std::pair{4, state_case{"paper_sensor_end_only", 0x12, 0x12, 0x72,
                                              "A impressora está sem papel.", false}},
                      std::pair{5, state_case{"cover_open", 0x1A, 0x16, 0x12,
                                              "A tampa da impressora está aberta.", false}},
                      std::pair{6, state_case{"offline", 0x1A, 0x12, 0x12,
                                              "A impressora está com erro ou desligada.", false}},
                      std::pair{7, state_case{"error", 0x12, 0x52, 0x12,
                                              "A impressora está com erro ou desligada.", false}}),
    [](const auto& info) { return std::string(info.param.second.name); });

TEST(printer_status, a_silent_printer_prints_as_before_and_is_waited_for_once) {
  const std::string address = "127.0.26.20";
  const bytes expected = reference_stream("127.0.26.21", three_tickets("127.0.26.21"));
  ASSERT_FALSE(expected.empty());

  print_service service;
  local_printer printer(address, false, never_answers);
  const auto first_started = clock::now();
  EXPECT_EQ(service.print(three_tickets(address)), "OK");
  // poll's own clock may end the wait a fraction of a millisecond before ours says it should.
  EXPECT_GE(clock::now() - first_started, status_bound - std::chrono::milliseconds(20))
      << "the first job waits for an answer";
  EXPECT_EQ(service.print(three_tickets(address)), "OK");

  auto connections = printer.received();
  ASSERT_EQ(connections.size(), 2u);
  // One request went unanswered; the job followed, byte for byte; no request after it.
  bytes first = {0x10, 0x04, 0x01};
  first.insert(first.end(), expected.begin(), expected.end());
  EXPECT_EQ(connections[0], first);
  EXPECT_EQ(connections[1], expected) << "a later job does not ask again";
}

TEST(printer_status, paper_that_runs_out_after_3_of_10_pages_is_an_error) {
  const std::string address = "127.0.26.22";
  local_printer printer(address, false, [](const status_request_seen& seen) {
    const std::uint8_t out_after_3 = seen.cuts >= 3 ? 0x32 : 0x12;
    return std::optional<std::uint8_t>(seen.n == 2 ? out_after_3 : 0x12);
  });
  std::vector<json> tickets;
  for (int k = 0; k < 10; ++k) tickets.push_back(complete_ticket("P-" + std::to_string(k)));
  const std::string answer =
      print(print_payload(network_printer(address), "printTicket", ticket_order(tickets)));
  // The printer took every byte before it told of the paper's end: which pages came out is
  // the operator's to see.
  EXPECT_EQ(answer, paper_ran_out_text(10, 10));
  EXPECT_EQ(answer,
            "A impressora ficou sem papel durante a impressão: recebeu as 10 páginas, mas não "
            "informa quantas saíram. Verifique o papel e reimprima o que faltou.");
  EXPECT_EQ(paper_ran_out_text(5, 20),
            "A impressora ficou sem papel durante a impressão (recebeu 5 de 20 páginas). "
            "Verifique o papel e reimprima o que faltou.");
  auto connections = printer.received();
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_FALSE(job_stream(connections[0]).empty()) << "the job went out, then was checked";
}

TEST(printer_status, bytes_nobody_asked_for_are_dropped_and_block_nothing) {
  const std::string address = "127.0.26.23";
  const bytes expected = reference_stream("127.0.26.24", three_tickets("127.0.26.24"));
  local_printer printer(address);
  // Paper-end causes sent mid-job: taken for the answer after the job, they would fail it.
  printer.send_unasked(bytes(64, 0x32), 20'000);
  EXPECT_EQ(print(three_tickets(address)), "OK");
  auto connections = printer.received();
  ASSERT_EQ(connections.size(), 1u);
  // Equality with the reference shows that the 64 stray bytes neither cut the job short nor added
  // anything to it.
  EXPECT_EQ(job_stream(connections[0]), expected);
}

TEST(printer_status, answers_owed_for_requests_inside_the_job_are_skipped) {
  // Raster data may hold 10 04 n by chance; the printer answers those first.
  local_printer printer("127.0.26.25", false, [](const status_request_seen& seen) {
    // Requests are numbered from 0 here: the two inside the job get 0x32 and the third, the real
    // question, gets 0x12.
    return std::optional<std::uint8_t>(seen.earlier_requests < 2 ? 0x32 : 0x12);
  });
  auto connection = tcp_printer_connection::open(printer.address());
  ASSERT_TRUE(connection.ok());
  // The pattern occurs twice in the data, as 10 04 02 and 10 04 01, so two answers are owed before
  // the one that counts.
  const bytes job = {0x1D, 0x76, 0x30, 0x00, 2, 0, 2, 0, 0x10, 0x04, 0x02, 0x10, 0x04, 0x01};
  ASSERT_EQ(status_requests_in(job), 2u);
  ASSERT_TRUE(connection->write_all(job).ok());
  // The question is asked only once the job has been taken, so its answer comes after the two owed
  // ones.
  ASSERT_TRUE(connection->wait_until_taken().ok());
  auto cause = ask_offline_cause(*connection, status_requests_in(job), 0);
  ASSERT_TRUE(cause.ok());
  // A successful exchange can still hold no answer, so both layers are checked before the double
  // dereference. Reading 0x12 then proves that both 0x32 bytes were skipped.
  ASSERT_TRUE(cause->has_value());
  EXPECT_EQ(**cause, 0x12);
}

TEST(printer_status, full_width_pages_go_as_bands_of_at_most_255_rows) {
  const std::string address = "127.0.26.26";
  local_printer printer(address);
  json descriptor = network_printer(address);
  descriptor["fullWidth"] = true;
  ASSERT_EQ(print(print_payload(descriptor, "printTicket", ticket_order({complete_ticket()}))),
            "OK");
  auto connections = printer.received();
  ASSERT_EQ(connections.size(), 1u);
  const bytes stream = job_stream(connections[0]);
  // 945 x 1762 scaled to 576 dots: 1074 rows of 72 bytes, as bands of 255, 255, 255, 255 and 54.
  std::size_t at = 4;  // after ESC a 1, CAN
  for (int rows : {255, 255, 255, 255, 54}) {
    ASSERT_LT(at + 8, stream.size());
    EXPECT_EQ(bytes(stream.begin() + at, stream.begin() + at + 8),
              (bytes{0x1D, 0x76, 0x30, 0x00, 72, 0, static_cast<std::uint8_t>(rows), 0}));
    at += 8 + 72 * static_cast<std::size_t>(rows);
  }
  EXPECT_EQ(bytes(stream.begin() + at, stream.end()), (bytes{0x1D, 0x56, 0x41, 0x00}));
}

struct check_case {
  const char* name;
  status_answer_fn answer;
  std::string state;
};

TEST(printer_status, the_settings_check_names_each_state) {
  const check_case cases[] = {
      {"ready", answers_ready, "ready"},
      {"paper low", answering(0x12, 0x12, 0x1E), "paper_low"},
      {"paper out", answering(0x1A, 0x32, 0x72), "paper_out"},
      {"cover open", answering(0x1A, 0x16, 0x12), "cover_open"},
      {"offline", answering(0x1A, 0x12, 0x12), "error"},
      {"silent", never_answers, "no_status"},
  };
  int octet = 30;
  // One service checks all the printers, so an answer remembered for one address must not colour
  // the next; each case therefore has its own octet, 30 to 35.
  print_service service;
  for (const auto& c : cases) {
    local_printer printer("127.0.26." + std::to_string(octet++), false, c.answer);
    EXPECT_EQ(service.check_printer(printer.address()), c.state) << c.name;
  }
  // Octet 49 lies beyond those the loop used, so the connection itself fails, which must read
  // differently from a printer that connects but stays silent.
  EXPECT_EQ(service.check_printer("127.0.26.49"), "unreachable") << "nobody listening";
}

}  // namespace
}  // namespace pdv::print::testing

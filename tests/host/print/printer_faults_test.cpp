// Printers that stall, trickle, reset or never answer: each print ends with its own text within
// its bound, and leaves no page file behind. The bounds are shortened through the environment.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stop_token>
#include <string>
#include <thread>

#include "faulty_printer.h"
#include "job_fixtures.h"
#include "print/answer_text.h"
#include "print/delivery/byte_exchange.h"
#include "print/print_service.h"
#include "print/transport/tcp_printer_connection.h"
#include "test_support.h"

namespace pdv::print::testing {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds connect_bound{300};
constexpr milliseconds stall_bound{400};
constexpr milliseconds close_wait{200};

class printer_faults : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("PDV_PRINTER_CONNECT_MS", std::to_string(connect_bound.count()).c_str(), 1);
    ::setenv("PDV_PRINTER_STALL_MS", std::to_string(stall_bound.count()).c_str(), 1);
    ::setenv("PDV_PRINTER_CLOSE_WAIT_MS", std::to_string(close_wait.count()).c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("PDV_PRINTER_CONNECT_MS");
    ::unsetenv("PDV_PRINTER_STALL_MS");
    ::unsetenv("PDV_PRINTER_CLOSE_WAIT_MS");
  }
};

// Three wide tickets: about 60 KB of raster, more than a stalled printer's buffers take.
std::string three_ticket_job(const std::string& address) {
  return print_payload(
      network_printer(address), "printTicket",
      ticket_order({complete_ticket("A-1"), complete_ticket("A-2"), complete_ticket("A-3")}));
}

struct fault_case {
  const char* name;
  printer_fault fault;
  std::size_t chunk;
  milliseconds pause;
  std::string expected;
  bool all_bytes_read;  // the printer read the whole job
};

class printer_fault_answers : public printer_faults,
                              public ::testing::WithParamInterface<std::pair<int, fault_case>> {};

TEST_P(printer_fault_answers, within_the_bound_and_without_page_files) {
  const auto& [octet, c] = GetParam();
  private_tmpdir tmp;
  const std::string address = "127.0.25." + std::to_string(octet);
  faulty_printer printer(address, c.fault, c.chunk, c.pause);

  const auto started = std::chrono::steady_clock::now();
  const std::string answer = print(three_ticket_job(address));
  const auto took = std::chrono::steady_clock::now() - started;

  EXPECT_EQ(answer, c.expected);
  // Generous: what matters is that the wait has an end, far below the default bounds.
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_TRUE(tmp.dir().entries().empty()) << "a page file was left behind";
  if (c.all_bytes_read) EXPECT_GT(printer.bytes_read(), 50'000u);
}

INSTANTIATE_TEST_SUITE_P(
    cases, printer_fault_answers,
    ::testing::Values(
        std::pair{1, fault_case{"never_reads",
                                printer_fault::never_reads,
                                0,
                                {},
                                stalled_text(stall_bound),
                                false}},
        std::pair{2, fault_case{"stops_reading_after_4_KB",
                                printer_fault::stops_reading,
                                4096,
                                {},
                                stalled_text(stall_bound),
                                false}},
        // 2 KB every 15 ms: slower than the stall bound in total, but never idle that long.
        std::pair{3, fault_case{"reads_slowly_to_the_end", printer_fault::reads_slowly, 2048,
                                milliseconds(15), "OK", true}},
        std::pair{4, fault_case{"resets_after_1000_bytes",
                                printer_fault::resets_after,
                                1000,
                                {},
                                reset_text,
                                false}},
        std::pair{5,
                  fault_case{"keeps_its_side_open", printer_fault::keeps_open, 0, {}, "OK", true}},
        std::pair{6, fault_case{"full_accept_backlog",
                                printer_fault::full_backlog,
                                0,
                                {},
                                connect_timeout_text(connect_bound),
                                false}}),
    [](const auto& info) { return std::string(info.param.second.name); });

TEST_F(printer_faults, a_reset_after_the_printer_took_every_byte_is_not_ok) {
  // With the default window the whole job sits in the printer's buffer at once, so the send
  // queue is empty before the reset: only the wait for the printer's close can see it.
  private_tmpdir tmp;
  ::setenv("PDV_PRINTER_CLOSE_WAIT_MS", "2000", 1);
  faulty_printer printer("127.0.25.7", printer_fault::resets_after, 1000);
  auto connection = tcp_printer_connection::open("127.0.25.7");
  ASSERT_TRUE(connection.ok());
  std::vector<std::uint8_t> job(20'000, 0x55);
  ASSERT_TRUE(connection->write_all(job).ok());
  auto finished = connection->finish();
  ASSERT_FALSE(finished.ok());
  EXPECT_EQ(answer_text(finished.error()), reset_text);
}

// Closing the application stops the print worker: a print waiting on its printer ends at once,
// and leaves no page behind (pages are drawn in memory as they are sent: no page file exists
// at any time).
struct stop_case {
  const char* note;
  printer_fault fault;
  const char* long_bound;  // the bound the print would otherwise wait for
  std::size_t pages_while_waiting;
};

TEST_F(printer_faults, a_stop_abandons_a_waiting_print_and_removes_its_pages) {
  const stop_case cases[] = {
      {"while connecting", printer_fault::full_backlog, "PDV_PRINTER_CONNECT_MS", 0},
      {"while the printer takes nothing", printer_fault::never_reads, "PDV_PRINTER_STALL_MS", 0},
  };
  int octet = 8;
  for (const auto& c : cases) {
    private_tmpdir tmp;
    ::setenv(c.long_bound, "60000", 1);
    const std::string address = "127.0.25." + std::to_string(octet++);
    faulty_printer printer(address, c.fault);
    std::stop_source stop;
    std::size_t pages_while_waiting = 0;
    std::jthread closer([&] {
      std::this_thread::sleep_for(milliseconds(300));
      pages_while_waiting = tmp.dir().entries().size();
      stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(print(three_ticket_job(address), stop.get_token()), cancelled_text) << c.note;
    closer.join();
    EXPECT_EQ(pages_while_waiting, c.pages_while_waiting) << c.note;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.note;
    EXPECT_TRUE(tmp.dir().entries().empty()) << c.note;
    SetUp();
  }
}

TEST_F(printer_faults, a_printer_that_floods_status_bytes_does_not_hold_the_print) {
  // It floods for 8 s: a print reading whatever it sends until it stops would then take the last
  // byte for the answer and say all is well.
  faulty_printer printer("127.0.25.40", printer_fault::floods_status, 0, milliseconds(8000));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(print(three_ticket_job(printer.address())), flooding_text);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_GT(printer.bytes_read(), 40'000u) << "the job itself went out";
}

TEST_F(printer_faults, a_printer_name_is_looked_up_within_the_connect_bound) {
  // "localhost" is no address, so it goes through the bounded lookup (from /etc/hosts).
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t length = sizeof sa;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &length);
  tcp_printer_connection::options options;
  options.port = ntohs(sa.sin_port);
  auto connection = tcp_printer_connection::open("localhost", options);
  EXPECT_TRUE(connection.ok()) << (connection.ok() ? "" : answer_text(connection.error()));
  ::close(listener);
}

TEST(printer_timeouts, defaults_and_overrides) {
  ::unsetenv("PDV_PRINTER_CONNECT_MS");
  ::setenv("PDV_PRINTER_STALL_MS", "nonsense", 1);
  ::setenv("PDV_PRINTER_CLOSE_WAIT_MS", "1500", 1);
  const auto bounds = printer_timeouts::from_environment();
  EXPECT_EQ(bounds.connect, milliseconds(5000));
  EXPECT_EQ(bounds.stall, milliseconds(10000));
  EXPECT_EQ(bounds.close_wait, milliseconds(1500));
  ::unsetenv("PDV_PRINTER_STALL_MS");
  ::unsetenv("PDV_PRINTER_CLOSE_WAIT_MS");
  EXPECT_EQ(connect_timeout_text(milliseconds(5000)),
            "A impressora não aceitou a conexão em 5 segundos. Verifique se ela está ligada e "
            "conectada à rede.");
}

}  // namespace
}  // namespace pdv::print::testing

// A real TCP listener standing in for a network printer: records the bytes of each connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pdv::print::testing {

// What the printer answers to a status request: given the request's n, how many requests came
// before it on the connection and how many cuts (GS V 65 n) it has seen. Nothing: no answer.
struct status_request_seen {
  std::uint8_t n = 0;
  std::size_t earlier_requests = 0;
  std::size_t cuts = 0;
};
using status_answer_fn = std::function<std::optional<std::uint8_t>(const status_request_seen&)>;

// A printer that is well: every status byte 0x12.
inline std::optional<std::uint8_t> answers_ready(const status_request_seen&) {
  return 0x12;
}

// The status requests every job to a printer that answers them starts with (DLE EOT 1, 2, 4),
// and the one that follows its bytes (DLE EOT 2).
inline const std::vector<std::uint8_t> status_requests_before = {0x10, 0x04, 0x01, 0x10, 0x04,
                                                                 0x02, 0x10, 0x04, 0x04};
inline const std::vector<std::uint8_t> status_request_after = {0x10, 0x04, 0x02};

// The job's own bytes in what a printer received: without the status requests around them.
// Empty, and a test failure, when they are not where they belong.
std::vector<std::uint8_t> job_stream(const std::vector<std::uint8_t>& received);

class local_printer {
 public:
  // Listens on `address`:9100 (a loopback address of its own per test, e.g. "127.0.3.1").
  // `reset_on_accept`: answer each connection by resetting it at once. Status requests (DLE EOT
  // n, wherever they appear) are answered by `answer` as they arrive.
  explicit local_printer(std::string address, bool reset_on_accept = false,
                         status_answer_fn answer = answers_ready);

  // Bytes sent on its own once a connection has brought `after` bytes (an automatic status
  // back, say), before anything else is answered.
  void send_unasked(std::vector<std::uint8_t> bytes, std::size_t after) {
    m_unasked = std::move(bytes);
    m_unasked_after = after;
  }
  ~local_printer();
  local_printer(const local_printer&) = delete;
  local_printer& operator=(const local_printer&) = delete;

  const std::string& address() const { return m_address; }
  // Waits until every accepted connection has ended, stops listening and answers each
  // connection's bytes in accept order.
  std::vector<std::vector<std::uint8_t>> received();

 private:
  void serve();

  std::string m_address;
  bool m_reset_on_accept;
  status_answer_fn m_answer;
  std::vector<std::uint8_t> m_unasked;
  std::size_t m_unasked_after = 0;
  int m_listener = -1;
  int m_stop_pipe[2] = {-1, -1};
  std::thread m_thread;
  std::mutex m_mutex;
  std::vector<std::vector<std::uint8_t>> m_connections;
};

}  // namespace pdv::print::testing

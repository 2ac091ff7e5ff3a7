// A real TCP listener standing in for a network printer: records the bytes of each connection.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pdv::print::testing {

class local_printer {
 public:
  // Listens on `address`:9100 (a loopback address of its own per test, e.g. "127.0.3.1").
  // `reset_on_accept`: answer each connection by resetting it at once.
  explicit local_printer(std::string address, bool reset_on_accept = false);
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
  int m_listener = -1;
  int m_stop_pipe[2] = {-1, -1};
  std::thread m_thread;
  std::mutex m_mutex;
  std::vector<std::vector<std::uint8_t>> m_connections;
};

}  // namespace pdv::print::testing

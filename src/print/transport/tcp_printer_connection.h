// One TCP connection to a network printer; carries bytes and knows nothing of ESC/POS.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "print/print_error.h"
#include "print/transport/printer_connection.h"

namespace pdv::print {

// Network printers listen here whatever the job's connection parameters say.
inline constexpr std::uint16_t printer_port = 9100;

class tcp_printer_connection final : public printer_connection {
 public:
  struct options : connection_options {
    std::uint16_t port = printer_port;
  };

  // Resolves `host` and tries each address in turn until one accepts, within the connect bound
  // for the lookup and all of them. A failure naming `host` when it does not resolve, refuses or
  // cannot be reached; the connect-timeout text when the bound passes first.
  static result<tcp_printer_connection> open(const std::string& host, options opts);
  static result<tcp_printer_connection> open(const std::string& host) { return open(host, {}); }

  tcp_printer_connection(tcp_printer_connection&& other) noexcept;
  tcp_printer_connection& operator=(tcp_printer_connection&& other) noexcept;
  tcp_printer_connection(const tcp_printer_connection&) = delete;
  tcp_printer_connection& operator=(const tcp_printer_connection&) = delete;
  // Resets the connection when the printer has not taken every byte written (the rest is
  // dropped, never printed later); otherwise ends it in order.
  ~tcp_printer_connection();

  status write_all(std::span<const std::uint8_t> bytes, const taken_fn& taken = {}) override;
  // Counts the bytes the system has not yet had acknowledged by the printer.
  status wait_until_taken(const taken_fn& taken = {}) override;
  result<std::size_t> read_some(std::span<std::uint8_t> into, clock::time_point deadline) override;
  // Ends our side of the connection and waits until the printer has taken every byte: success
  // when it closes its side, or keeps it open past the close-wait bound with nothing left
  // unacknowledged; a failure when it resets, or stops taking bytes for the stall bound.
  status finish() override;

  // The socket, for callers that need to watch it.
  int native_handle() const { return m_fd; }

 private:
  // Reads and drops what the printer sent unasked (bounded as drop_pending_input); fails when
  // the read finds the connection reset or closed.
  status drain_input();
  tcp_printer_connection(int fd, printer_timeouts timeouts, std::stop_token stop)
      : m_fd(fd), m_timeouts(timeouts), m_stop(std::move(stop)) {}

  int m_fd = -1;
  printer_timeouts m_timeouts;
  std::stop_token m_stop;
};

}  // namespace pdv::print

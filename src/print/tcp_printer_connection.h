// One TCP connection to a network printer; carries bytes and knows nothing of ESC/POS.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "print/print_error.h"

namespace pdv::print {

// Network printers listen here whatever the job's connection parameters say.
inline constexpr std::uint16_t printer_port = 9100;

class tcp_printer_connection {
 public:
  // Resolves `host` and tries each address in turn; the first that accepts wins. Blocks with the
  // system's connect timeout. A detailed failure when none accepts.
  static result<tcp_printer_connection> open(const std::string& host,
                                             std::uint16_t port = printer_port);

  tcp_printer_connection(tcp_printer_connection&& other) noexcept;
  tcp_printer_connection& operator=(tcp_printer_connection&& other) noexcept;
  tcp_printer_connection(const tcp_printer_connection&) = delete;
  tcp_printer_connection& operator=(const tcp_printer_connection&) = delete;
  ~tcp_printer_connection();

  // Writes all of `bytes` and waits until the system has taken them; a failure when the peer is
  // gone or the write fails. No timeout: a printer that stops reading blocks the caller.
  status write_all(std::span<const std::uint8_t> bytes);

  // The socket, for callers that need to watch it.
  int native_handle() const { return m_fd; }

 private:
  explicit tcp_printer_connection(int fd) : m_fd(fd) {}
  int m_fd = -1;
};

}  // namespace pdv::print

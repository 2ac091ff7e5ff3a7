/*
 * Keeps one TCP stream to a printer behind an object that owns the socket. A successful open
 * yields an object holding a connected descriptor, write_all pushes bytes through it, and
 * destruction ends the sending side before closing. They share m_fd, where -1 means nothing is
 * owned; moving leaves that value in the source, so its destructor does nothing.
 */
#include "print/tcp_printer_connection.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace pdv::print {

result<tcp_printer_connection> tcp_printer_connection::open(const std::string& host,
                                                            std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  if (int code = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); code != 0)
    return detailed_error(std::string("Failed to resolve the printer address: ") +
                          ::gai_strerror(code));
  // Overwritten by each address that fails, so when none accepts, the error carries the reason of
  // the last one tried.
  std::string last_failure = "no address";
  int fd = -1;
  for (addrinfo* address = found; address && fd < 0; address = address->ai_next) {
    int candidate =
        ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
    if (candidate < 0) {
      last_failure = std::strerror(errno);
      continue;
    }
    int connected;
    do {
      connected = ::connect(candidate, address->ai_addr, address->ai_addrlen);
    } while (connected < 0 && errno == EINTR);
    if (connected == 0) {
      fd = candidate;
    } else {
      // Read errno before close, which may overwrite it.
      last_failure = std::strerror(errno);
      ::close(candidate);
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0) return detailed_error("Failed to connect to the printer: " + last_failure);
  return tcp_printer_connection(fd);
}

tcp_printer_connection::tcp_printer_connection(tcp_printer_connection&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)) {}

tcp_printer_connection& tcp_printer_connection::operator=(tcp_printer_connection&& other) noexcept {
  // Without this check a self-move would close the socket and then keep its dead descriptor
  // number.
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = std::exchange(other.m_fd, -1);
  }
  return *this;
}

tcp_printer_connection::~tcp_printer_connection() {
  if (m_fd < 0) return;
  // Closing with unread input (printer status bytes) would reset the connection and could drop
  // data still on its way: end our side first and take what already arrived.
  ::shutdown(m_fd, SHUT_WR);
  // MSG_DONTWAIT keeps the loop from waiting for more input.
  char sink[512];
  while (::recv(m_fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
  }
  ::close(m_fd);
}

status tcp_printer_connection::write_all(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* next = bytes.data();
  std::size_t left = bytes.size();
  // send may take only part: of 1000 bytes with 600 accepted, next moves on by 600 and 400 stay
  // left for another round. Empty input succeeds without touching the socket.
  while (left > 0) {
    // MSG_NOSIGNAL: a printer that hung up is an error to report, not a SIGPIPE.
    ssize_t sent = ::send(m_fd, next, left, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return plain_error(std::string("Falha ao enviar os dados para a impressora."));
    next += sent;
    left -= static_cast<std::size_t>(sent);
  }
  return success();
}

}  // namespace pdv::print

#include "faulty_printer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace pdv::print::testing {
namespace {

sockaddr_in loopback(const std::string& address) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(9100);
  if (::inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1 ||
      address.compare(0, 4, "127.") != 0)
    throw std::runtime_error("test printers listen on 127.x.y.z only: " + address);
  return sa;
}

// Waits up to `ms` for `fd` to become readable; false when stopped or at the bound.
bool readable(int fd, const std::atomic<bool>& stop, int ms = 20) {
  pollfd p{fd, POLLIN, 0};
  return !stop.load() && ::poll(&p, 1, ms) > 0;
}

}  // namespace

faulty_printer::faulty_printer(std::string address, printer_fault fault, std::size_t chunk,
                               std::chrono::milliseconds pause)
    : m_address(std::move(address)), m_fault(fault), m_chunk(chunk), m_pause(pause) {
  const sockaddr_in sa = loopback(m_address);
  m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // A small receive window (inherited by accepted connections), so a printer that does not read
  // holds back a job of a few pages, as a real one with a small buffer does.
  int window = 4096;
  ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
  if (::bind(m_listener, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 ||
      ::listen(m_listener, m_fault == printer_fault::full_backlog ? 0 : 4) != 0)
    throw std::runtime_error("cannot listen on " + m_address + ":9100");
  if (m_fault == printer_fault::full_backlog) {
    // Connections nobody accepts fill the queue; later SYNs are dropped, as by a printer that is
    // switched off. Each filler waits at most briefly; the ones left pending are fine.
    for (int i = 0; i < 4; ++i) {
      int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      ::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
      m_backlog.push_back(fd);
    }
    return;
  }
  m_thread = std::thread([this] { serve(); });
}

faulty_printer::~faulty_printer() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  for (int fd : m_backlog) ::close(fd);
  ::close(m_listener);
}

void faulty_printer::serve() {
  while (!readable(m_listener, m_stop)) {
    if (m_stop) return;
  }
  int fd = ::accept(m_listener, nullptr, nullptr);
  if (fd < 0) return;
  std::vector<char> buffer(m_chunk > 0 ? m_chunk : 65536);
  auto read_up_to = [&](std::size_t wanted) {
    std::size_t got_total = 0;
    while (got_total < wanted && readable(fd, m_stop)) {
      ssize_t got = ::recv(fd, buffer.data(), std::min(buffer.size(), wanted - got_total), 0);
      if (got <= 0) return false;
      got_total += static_cast<std::size_t>(got);
      m_read += static_cast<std::size_t>(got);
    }
    return !m_stop;
  };
  switch (m_fault) {
    case printer_fault::never_reads:
    case printer_fault::full_backlog:
      break;
    case printer_fault::reads_slowly:
    case printer_fault::keeps_open:
      while (!m_stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got <= 0) break;  // our side ended
        m_read += static_cast<std::size_t>(got);
        std::this_thread::sleep_for(m_pause);
      }
      if (m_fault == printer_fault::reads_slowly) {
        ::close(fd);
        fd = -1;
      }
      break;
    case printer_fault::stops_reading:
      read_up_to(m_chunk);
      break;
    case printer_fault::floods_status: {
      const std::vector<char> ready(4096, 0x12);
      const auto flood_ends = std::chrono::steady_clock::now() + m_pause;
      while (!m_stop) {
        ssize_t got = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got == 0) break;  // our side ended
        if (got > 0) m_read += static_cast<std::size_t>(got);
        if (std::chrono::steady_clock::now() < flood_ends)
          ::send(fd, ready.data(), ready.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        else
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      break;
    }
    case printer_fault::resets_after:
      if (read_up_to(m_chunk)) {
        linger hard{1, 0};  // close with RST
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(fd);
        fd = -1;
      }
      break;
  }
  // Hold the connection as it is until the test ends.
  while (!m_stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (fd >= 0) ::close(fd);
}

}  // namespace pdv::print::testing

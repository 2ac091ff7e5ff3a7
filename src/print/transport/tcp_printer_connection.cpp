#include "print/transport/tcp_printer_connection.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace pdv::print {
namespace {

using clock = printer_connection::clock;
using std::chrono::milliseconds;

// Waits are cut into slices this long so that a stop request is seen promptly.
constexpr milliseconds stop_check_slice{50};

// Polls `fd` for `events` until the deadline or a stop; answers poll's revents (0 at the bound).
// -1 when stopped.
int wait_for(int fd, short events, clock::time_point deadline, const std::stop_token& stop) {
  for (;;) {
    if (stop.stop_requested()) return -1;
    auto left = std::chrono::duration_cast<milliseconds>(deadline - clock::now());
    if (left.count() <= 0) return 0;
    pollfd watched{fd, events, 0};
    int ready = ::poll(&watched, 1, static_cast<int>(std::min(left, stop_check_slice).count()));
    if (ready > 0) return watched.revents;
    if (ready < 0 && errno != EINTR) return POLLERR;
  }
}

// Bytes sent but not yet acknowledged by the printer; 0 when the system cannot tell.
int unacknowledged(int fd) {
  int queued = 0;
  if (::ioctl(fd, SIOCOUTQ, &queued) != 0) return 0;
  return queued;
}

int pending_socket_error(int fd) {
  int code = 0;
  socklen_t size = sizeof code;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &size) != 0) return errno;
  return code;
}

// One non-blocking connect attempt, until `deadline`. 0 on success, else an errno value
// (ETIMEDOUT at the bound, ECANCELED when stopped).
int connect_before(int fd, const addrinfo& address, clock::time_point deadline,
                   const std::stop_token& stop) {
  if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return 0;
  if (errno != EINPROGRESS && errno != EINTR) return errno;
  int ready = wait_for(fd, POLLOUT, deadline, stop);
  if (ready < 0) return ECANCELED;
  if (ready == 0) return ETIMEDOUT;
  // A reset means the printer did accept (a refusal is ECONNREFUSED): the send that follows
  // reports it as the printer ending the connection.
  const int code = pending_socket_error(fd);
  return code == ECONNRESET ? 0 : code;
}

// A connection that failed under us: the printer's reset, or another failure.
print_error connection_lost(int code) {
  return failure(code == ECONNRESET || code == EPIPE || code == ENOTCONN
                     ? failure_cause::connection_reset
                     : failure_cause::send_failed);
}

// A name lookup in flight on glibc's helper thread. It must outlive the lookup, even one that
// could not be cancelled after we stopped waiting for it.
struct name_lookup {
  std::string host;
  std::string service;
  addrinfo hints{};
  gaicb request{};
};

// Resolves `host` into `found` (to be freed with freeaddrinfo): an address at once, a name on
// glibc's helper thread so that the connect bound and a stop request apply to a slow name
// server too. Answers 0 or an EAI_ code: EAI_AGAIN at the deadline, EAI_CANCELED when stopped.
int resolve(const std::string& host, const std::string& service, clock::time_point deadline,
            const std::stop_token& stop, addrinfo*& found) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST;
  int code = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (code != EAI_NONAME) return code;

  auto* lookup = new name_lookup{host, service, hints, {}};
  lookup->hints.ai_flags = 0;
  lookup->request.ar_name = lookup->host.c_str();
  lookup->request.ar_service = lookup->service.c_str();
  lookup->request.ar_request = &lookup->hints;
  gaicb* requests[] = {&lookup->request};
  if (int started = ::getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr); started != 0) {
    delete lookup;
    return started;
  }
  for (;;) {
    code = ::gai_error(&lookup->request);
    if (code != EAI_INPROGRESS) break;
    const bool stopped = stop.stop_requested();
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - clock::now());
    if (stopped || left.count() <= 0) {
      // A lookup glibc cannot cancel any more still writes into `lookup`: leave it to glibc
      // (a few hundred bytes, once per printer name that never resolved).
      if (::gai_cancel(&lookup->request) == EAI_CANCELED) delete lookup;
      return stopped ? EAI_CANCELED : EAI_AGAIN;
    }
    const auto slice = std::min(left, stop_check_slice);
    timespec wait{0, static_cast<long>(std::chrono::nanoseconds(slice).count())};
    ::gai_suspend(requests, 1, &wait);
  }
  found = lookup->request.ar_result;
  delete lookup;
  return code;
}

}  // namespace

result<tcp_printer_connection> tcp_printer_connection::open(const std::string& host, options opts) {
  const auto deadline = clock::now() + opts.timeouts.connect;
  addrinfo* found = nullptr;
  if (int code = resolve(host, std::to_string(opts.port), deadline, opts.stop, found); code != 0) {
    if (code == EAI_CANCELED) return failure(failure_cause::cancelled);
    if (code == EAI_AGAIN && clock::now() >= deadline)
      return failure_after(failure_cause::connect_timeout, opts.timeouts.connect);
    return failure(failure_cause::unresolved, host);
  }
  int last_failure = EHOSTUNREACH;
  int fd = -1;
  for (addrinfo* address = found; address && fd < 0; address = address->ai_next) {
    int candidate =
        ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                 address->ai_protocol);
    if (candidate < 0) {
      last_failure = errno;
      continue;
    }
    last_failure = connect_before(candidate, *address, deadline, opts.stop);
    if (last_failure == 0) {
      fd = candidate;
    } else {
      ::close(candidate);
      if (last_failure == ETIMEDOUT || last_failure == ECANCELED) break;
    }
  }
  ::freeaddrinfo(found);
  if (fd >= 0) return tcp_printer_connection(fd, opts.timeouts, std::move(opts.stop));
  if (last_failure == ECANCELED) return failure(failure_cause::cancelled);
  if (last_failure == ETIMEDOUT)
    return failure_after(failure_cause::connect_timeout, opts.timeouts.connect);
  return failure(last_failure == ECONNREFUSED ? failure_cause::refused : failure_cause::unreachable,
                 host);
}

tcp_printer_connection::tcp_printer_connection(tcp_printer_connection&& other) noexcept
    : printer_connection(other),
      m_fd(std::exchange(other.m_fd, -1)),
      m_timeouts(other.m_timeouts),
      m_stop(std::move(other.m_stop)) {}

tcp_printer_connection& tcp_printer_connection::operator=(tcp_printer_connection&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = std::exchange(other.m_fd, -1);
    m_timeouts = other.m_timeouts;
    m_stop = std::move(other.m_stop);
    printer_connection::operator=(other);
  }
  return *this;
}

tcp_printer_connection::~tcp_printer_connection() {
  if (m_fd < 0) return;
  // Given up with bytes the printer has not taken (it stalled, out of paper): they must never
  // reach it, or it prints them once its paper is back and the pages a retry sends come out
  // twice. A reset drops them here; what it took stays in its buffer.
  if (unacknowledged(m_fd) > 0) {
    const linger reset_on_close{1, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &reset_on_close, sizeof reset_on_close);
    ::close(m_fd);
    return;
  }
  // Closing with unread input (printer status bytes) would reset the connection and could drop
  // data still on its way: end our side first and take what already arrived.
  ::shutdown(m_fd, SHUT_WR);
  drop_pending_input(*this);
  ::close(m_fd);
}

status tcp_printer_connection::write_all(std::span<const std::uint8_t> bytes,
                                         const taken_fn& taken) {
  const std::uint8_t* next = bytes.data();
  std::size_t left = bytes.size();
  auto stall_deadline = clock::now() + m_timeouts.stall;
  // A printer whose buffers take every page at once never blocks here: a stop is looked at on
  // every write, not only while waiting.
  if (m_stop.stop_requested()) return failure(failure_cause::cancelled);
  while (left > 0) {
    // MSG_NOSIGNAL: a printer that hung up is an error to report, not a SIGPIPE.
    ssize_t sent = ::send(m_fd, next, left, MSG_NOSIGNAL);
    if (sent > 0) {
      m_written += static_cast<std::size_t>(sent);
      next += sent;
      left -= static_cast<std::size_t>(sent);
      stall_deadline = clock::now() + m_timeouts.stall;
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (taken) taken(m_written - static_cast<std::size_t>(unacknowledged(m_fd)));
      int ready = wait_for(m_fd, POLLOUT, stall_deadline, m_stop);
      if (ready < 0) return failure(failure_cause::cancelled);
      if (ready == 0) return failure_after(failure_cause::stalled, m_timeouts.stall);
      continue;
    }
    return (connection_lost(sent < 0 ? errno : EIO));
  }
  if (taken) taken(m_written - static_cast<std::size_t>(unacknowledged(m_fd)));
  return success();
}

result<std::size_t> tcp_printer_connection::read_some(std::span<std::uint8_t> into,
                                                      clock::time_point deadline) {
  for (;;) {
    // A printer that never stops sending never makes this wait: the stop is looked at on every
    // read, or a reader loop would outlast it.
    if (m_stop.stop_requested()) return failure(failure_cause::cancelled);
    ssize_t got = ::recv(m_fd, into.data(), into.size(), MSG_DONTWAIT);
    if (got > 0) {
      note_received(into.first(static_cast<std::size_t>(got)));
      return static_cast<std::size_t>(got);
    }
    if (got == 0) return failure(failure_cause::connection_reset);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return (connection_lost(errno));
    int ready = wait_for(m_fd, POLLIN, deadline, m_stop);
    if (ready < 0) return failure(failure_cause::cancelled);
    if (ready == 0) return std::size_t{0};
  }
}

status tcp_printer_connection::drain_input() {
  const auto give_up = clock::now() + unasked_time_limit;
  std::uint8_t sink[512];
  for (std::size_t dropped = 0; dropped < unasked_bytes_limit && clock::now() < give_up;) {
    auto got = read_some(sink, clock::now());
    if (!got) return got.error();
    if (*got == 0) break;
    dropped += *got;
  }
  return success();
}

status tcp_printer_connection::wait_until_taken(const taken_fn& taken) {
  auto stall_deadline = clock::now() + m_timeouts.stall;
  int queued = unacknowledged(m_fd);
  for (;;) {
    // What the printer sent meanwhile is read so its answers never fill our input; a reset read
    // here is the end of the connection (its error is consumed by the read, so SO_ERROR below
    // would no longer tell it), not a stall.
    if (auto drained = drain_input(); !drained) return drained.error();
    int now_queued = unacknowledged(m_fd);
    if (taken) taken(m_written - static_cast<std::size_t>(now_queued));
    if (now_queued == 0) return success();
    if (now_queued < queued) stall_deadline = clock::now() + m_timeouts.stall;
    queued = now_queued;
    if (clock::now() >= stall_deadline)
      return failure_after(failure_cause::stalled, m_timeouts.stall);
    if (m_stop.stop_requested()) return failure(failure_cause::cancelled);
    if (int code = pending_socket_error(m_fd); code != 0) return (connection_lost(code));
    // Acknowledgements raise no event: look again shortly.
    ::poll(nullptr, 0, 2);
  }
}

status tcp_printer_connection::finish() {
  // A reset that arrived before our end was sent leaves the socket unconnected.
  if (::shutdown(m_fd, SHUT_WR) != 0) return (connection_lost(errno));
  auto now = clock::now();
  auto stall_deadline = now + m_timeouts.stall;
  auto close_deadline = now + m_timeouts.close_wait;
  int queued = unacknowledged(m_fd);
  bool peer_closed = false;
  for (;;) {
    // The printer taking bytes is progress; once it has them all, it has the close-wait bound
    // to answer our end with its own.
    int now_queued = unacknowledged(m_fd);
    now = clock::now();
    if (now_queued < queued) stall_deadline = now + m_timeouts.stall;
    if (now_queued > 0) close_deadline = now + m_timeouts.close_wait;
    queued = now_queued;
    if (queued == 0 && peer_closed) return success();
    if (queued > 0 && now >= stall_deadline)
      return failure_after(failure_cause::stalled, m_timeouts.stall);
    if (queued == 0 && now >= close_deadline) return success();  // it keeps its side open

    if (peer_closed) {
      // Nothing more to read: only the acknowledgements or a reset are left to wait for.
      if (m_stop.stop_requested()) return failure(failure_cause::cancelled);
      if (int code = pending_socket_error(m_fd); code != 0) return (connection_lost(code));
      ::poll(nullptr, 0, 10);
      continue;
    }
    // While bytes are on their way, look again soon at how many the printer took.
    auto deadline = queued > 0 ? now + stop_check_slice : close_deadline;
    int ready = wait_for(m_fd, POLLIN, deadline, m_stop);
    if (ready < 0) return failure(failure_cause::cancelled);
    if (ready == 0) continue;
    std::uint8_t sink[512];
    ssize_t got = ::recv(m_fd, sink, sizeof sink, MSG_DONTWAIT);
    if (got > 0) note_received(std::span(sink, static_cast<std::size_t>(got)));
    if (got == 0) {
      peer_closed = true;
    } else if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return (connection_lost(errno));
    }
    // Bytes the printer sends (status) are read and dropped.
  }
}

}  // namespace pdv::print

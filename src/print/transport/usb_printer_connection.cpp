#include "print/transport/usb_printer_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include "print/transport/usb_device.h"

namespace pdv::print {
namespace {

using std::chrono::milliseconds;

// Waits are cut into slices this long so that a stop request is seen promptly.
constexpr milliseconds stop_check_slice{50};

bool unplugged(int code) {
  return code == ENODEV || code == ENXIO || code == ENOENT || code == EIO || code == ESHUTDOWN;
}

// Polls `fd` for `events` until the deadline or a stop: poll's revents, 0 at the deadline, -1
// when stopped.
int wait_for(int fd, short events, printer_connection::clock::time_point deadline,
             const std::stop_token& stop) {
  for (;;) {
    if (stop.stop_requested()) return -1;
    auto left =
        std::chrono::duration_cast<milliseconds>(deadline - printer_connection::clock::now());
    if (left.count() <= 0) return 0;
    pollfd watched{fd, events, 0};
    int ready = ::poll(&watched, 1, static_cast<int>(std::min(left, stop_check_slice).count()));
    if (ready > 0) return watched.revents;
    if (ready < 0 && errno != EINTR) return POLLERR;
  }
}

// Bytes the device still holds on their way out; nothing when it cannot tell (the printer
// driver cannot, a terminal can).
std::optional<int> output_queued(int fd) {
  int queued = 0;
  if (::ioctl(fd, TIOCOUTQ, &queued) != 0) return std::nullopt;
  return queued;
}

}  // namespace

result<usb_printer_connection> usb_printer_connection::open(const std::string& device,
                                                            connection_options opts) {
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    if (code == EACCES || code == EPERM || code == EROFS)
      return print::failure(failure_cause::usb_permission, device);
    if (code == EBUSY) return print::failure(failure_cause::usb_busy, device);
    return print::failure(failure_cause::usb_gone, device);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
    ::close(fd);
    return print::failure(failure_cause::not_usb_printer, device);
  }
  // The printer driver lets one program open it at a time; a lock keeps two jobs of ours (two
  // terminals on one computer) apart on devices that would let both write.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return print::failure(failure_cause::usb_busy, device);
  }
  return usb_printer_connection(fd, device, std::move(opts));
}

usb_printer_connection::usb_printer_connection(usb_printer_connection&& other) noexcept
    : printer_connection(other),
      m_fd(std::exchange(other.m_fd, -1)),
      m_device(std::move(other.m_device)),
      m_options(std::move(other.m_options)) {}

usb_printer_connection& usb_printer_connection::operator=(usb_printer_connection&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    printer_connection::operator=(other);
    m_fd = std::exchange(other.m_fd, -1);
    m_device = std::move(other.m_device);
    m_options = std::move(other.m_options);
  }
  return *this;
}

usb_printer_connection::~usb_printer_connection() {
  if (m_fd >= 0) ::close(m_fd);
}

print_error usb_printer_connection::lost(int code) const {
  return unplugged(code) ? print::failure(failure_cause::usb_gone, m_device)
                         : print::failure(failure_cause::send_failed);
}

status usb_printer_connection::write_all(std::span<const std::uint8_t> bytes,
                                         const taken_fn& taken) {
  const std::uint8_t* next = bytes.data();
  std::size_t left = bytes.size();
  const auto stall = m_options.timeouts.stall;
  auto stall_deadline = clock::now() + stall;
  // A device that takes every byte at once (or a job drawn faster than it prints) never blocks
  // here: a stop is looked at on every write, not only while waiting.
  if (m_options.stop.stop_requested()) return print::failure(failure_cause::cancelled);
  while (left > 0) {
    ssize_t sent = ::write(m_fd, next, left);
    if (sent > 0) {
      m_written += static_cast<std::size_t>(sent);
      next += sent;
      left -= static_cast<std::size_t>(sent);
      stall_deadline = clock::now() + stall;
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return lost(errno);
    if (taken) taken(m_written);
    int ready = wait_for(m_fd, POLLOUT, stall_deadline, m_options.stop);
    if (ready < 0) return print::failure(failure_cause::cancelled);
    if (ready == 0) return failure_after(failure_cause::stalled, stall);
    if ((ready & (POLLHUP | POLLERR | POLLNVAL)) && !(ready & POLLOUT)) return lost(ENODEV);
  }
  if (taken) taken(m_written);
  return success();
}

status usb_printer_connection::wait_until_taken(const taken_fn& taken) {
  const auto stall = m_options.timeouts.stall;
  auto stall_deadline = clock::now() + stall;
  auto queued = output_queued(m_fd);
  for (;;) {
    // What the device sent meanwhile is dropped, but no more than a status burst's worth per
    // look: a device that never stops sending must still meet the stall bound and a stop.
    std::uint8_t sink[512];
    for (std::size_t dropped = 0; dropped < unasked_bytes_limit;) {
      auto got = read_some(sink, clock::now());
      if (!got) return got.error();
      if (*got == 0) break;
      dropped += *got;
    }
    auto now_queued = output_queued(m_fd);
    const int left = now_queued.value_or(0);
    if (taken) taken(m_written - static_cast<std::size_t>(std::min<std::size_t>(left, m_written)));
    if (left == 0) return success();
    if (queued && left < *queued) stall_deadline = clock::now() + stall;
    queued = now_queued;
    if (clock::now() >= stall_deadline) return failure_after(failure_cause::stalled, stall);
    if (m_options.stop.stop_requested()) return print::failure(failure_cause::cancelled);
    ::poll(nullptr, 0, 2);
  }
}

result<std::size_t> usb_printer_connection::read_some(std::span<std::uint8_t> into,
                                                      clock::time_point deadline) {
  for (;;) {
    // A device that always has bytes (a flood, a wrong character device) never makes this wait:
    // the stop is looked at on every read, or a reader loop would outlast it.
    if (m_options.stop.stop_requested()) return print::failure(failure_cause::cancelled);
    ssize_t got = ::read(m_fd, into.data(), into.size());
    if (got > 0) {
      note_received(into.first(static_cast<std::size_t>(got)));
      return static_cast<std::size_t>(got);
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && unplugged(errno)) return lost(errno);
    // Nothing there (or a printer that never answers: the driver refuses reads of a one-way
    // printer): wait for more until the deadline.
    const bool nothing_yet = got == 0 || errno == EAGAIN || errno == EWOULDBLOCK;
    if (!nothing_yet) return std::size_t{0};
    int ready = wait_for(m_fd, POLLIN, deadline, m_options.stop);
    if (ready < 0) return print::failure(failure_cause::cancelled);
    if (ready == 0) return std::size_t{0};
    if ((ready & (POLLHUP | POLLERR | POLLNVAL)) && !(ready & POLLIN)) return lost(ENODEV);
    // A device that says it is readable but gives nothing must not spin.
    if (got == 0) ::poll(nullptr, 0, 10);
  }
}

status usb_printer_connection::finish() {
  return wait_until_taken();
}

}  // namespace pdv::print

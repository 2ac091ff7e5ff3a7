/*
 * Plays a printer on the master end of a pseudo-terminal while the code under test opens the slave
 * end by path. A reader thread stores each byte and writes status answers back on the same
 * descriptor; an optional second thread keeps writing status bytes. Both watch one stop flag,
 * which received() sets before joining them, so the descriptors are closed only after the threads
 * have ended.
 */
#include "pty_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace pdv::print::testing {

pty_printer::pty_printer(status_answer_fn answer, bool reads, bool floods)
    : m_answer(std::move(answer)), m_reads(reads) {
  char name[128] = {};
  if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
    throw std::runtime_error("cannot open a pseudo-terminal");
  // Without raw mode the line would rewrite the job: by default a 0x0A written to the slave
  // reaches the master as 0D 0A.
  termios mode{};
  ::tcgetattr(m_slave, &mode);
  ::cfmakeraw(&mode);
  ::tcsetattr(m_slave, TCSANOW, &mode);
  ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
  ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
  m_device = name;
  m_thread = std::thread([this] { serve(); });
  // A flood fills the device's input; the answers then must not wait for room.
  if (floods) ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
  if (floods)
    m_flood = std::thread([this] {
      const std::vector<std::uint8_t> burst(4096, 0x12);
      // The 20 ms poll limit lets a full line still notice the stop flag.
      while (!m_stop) {
        pollfd watched{m_master, POLLOUT, 0};
        if (::poll(&watched, 1, 20) > 0) (void)!::write(m_master, burst.data(), burst.size());
      }
    });
}

pty_printer::~pty_printer() {
  received();
  if (m_master >= 0) ::close(m_master);
  if (m_slave >= 0) ::close(m_slave);
}

void pty_printer::link_as(const std::filesystem::path& link) const {
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::create_symlink(m_device, link);
}

void pty_printer::hang_up() {
  received();
  ::close(m_slave);
  ::close(m_master);
  // The destructor closes only descriptors that are not -1, so neither is closed twice.
  m_slave = m_master = -1;
}

void pty_printer::serve() {
  std::size_t requests = 0, cuts = 0;
  for (;;) {
    pollfd watched{m_master, POLLIN, 0};
    const int ready = m_reads ? ::poll(&watched, 1, 20) : (::usleep(20000), 0);
    if (ready <= 0) {
      // The flag is looked at only when a poll finds nothing, so bytes already queued are drained
      // before the thread ends.
      if (m_stop) return;
      continue;
    }
    std::uint8_t chunk[4096];
    const ssize_t got = ::read(m_master, chunk, sizeof chunk);
    if (got <= 0) return;
    std::lock_guard lock(m_mutex);
    for (ssize_t k = 0; k < got; ++k) {
      m_bytes.push_back(chunk[k]);
      const std::size_t size = m_bytes.size();
      if (size < 3) continue;
      // Matching on the stored bytes finds sequences split across two reads: 10 04, then 02, still
      // asks for n = 2.
      const std::uint8_t* last = &m_bytes[size - 3];
      if (last[0] == 0x1D && last[1] == 0x56 && last[2] == 0x41) ++cuts;
      if (last[0] == 0x10 && last[1] == 0x04 && last[2] >= 1 && last[2] <= 4) {
        if (auto answer = m_answer({last[2], requests++, cuts}))
          (void)!::write(m_master, &*answer, 1);
      }
    }
  }
}

std::vector<std::uint8_t> pty_printer::received() {
  if (m_thread.joinable()) {
    m_stop = true;
    m_thread.join();
  }
  if (m_flood.joinable()) m_flood.join();
  std::lock_guard lock(m_mutex);
  return m_bytes;
}

scoped_env::scoped_env(const char* name, const std::string& value) : m_name(name) {
  if (const char* previous = std::getenv(name)) {
    m_previous = previous;
    m_had_previous = true;
  }
  ::setenv(name, value.c_str(), 1);
}

scoped_env::~scoped_env() {
  // A variable that was set but empty is restored as empty, not unset.
  if (m_had_previous)
    ::setenv(m_name.c_str(), m_previous.c_str(), 1);
  else
    ::unsetenv(m_name.c_str());
}

}  // namespace pdv::print::testing

/*
 * Listens on port 9100 and serves one connection at a time on a background thread, storing what
 * each one sent and answering status requests as their last byte arrives. A byte on the stop pipe
 * ends that thread; received() writes it once the accept queue is empty, joins the thread and
 * hands over the recordings, and the destructor does the same if nobody has. The client has to
 * close its connection first, unless the printer resets it, or the join waits on.
 */
#include "local_printer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace pdv::print::testing {

local_printer::local_printer(std::string address, bool reset_on_accept, status_answer_fn answer)
    : m_address(std::move(address)),
      m_reset_on_accept(reset_on_accept),
      m_answer(std::move(answer)) {
  m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(9100);
  ::inet_pton(AF_INET, m_address.c_str(), &sa.sin_addr);
  if (::bind(m_listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      ::listen(m_listener, 8) != 0 || ::pipe(m_stop_pipe) != 0)
    throw std::runtime_error("cannot listen on " + m_address + ":9100");
  // Started in the body because serve() uses m_mutex and m_connections, which are declared after
  // m_thread and would not exist yet in the initialiser list.
  m_thread = std::thread([this] { serve(); });
}

local_printer::~local_printer() {
  if (m_thread.joinable()) received();
}

void local_printer::serve() {
  for (;;) {
    pollfd watched[2] = {{m_listener, POLLIN, 0}, {m_stop_pipe[0], POLLIN, 0}};
    ::poll(watched, 2, -1);
    // The stop wins over a waiting connection, which is why received() lets the queue drain before
    // writing it.
    if (watched[1].revents) return;
    int fd = ::accept(m_listener, nullptr, nullptr);
    if (fd < 0) continue;
    std::vector<std::uint8_t> bytes;
    if (m_reset_on_accept) {
      linger hard{1, 0};  // close with RST
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    } else {
      std::uint8_t chunk[65536];
      std::size_t requests = 0, cuts = 0;
      bool unasked_sent = m_unasked.empty();
      for (ssize_t got; (got = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) {
        // Bytes are examined one by one against the accumulated stream, so a request split between
        // two recv calls is still found.
        for (ssize_t k = 0; k < got; ++k) {
          bytes.push_back(chunk[k]);
          const std::size_t size = bytes.size();
          if (!unasked_sent && size >= m_unasked_after) {
            (void)!::send(fd, m_unasked.data(), m_unasked.size(), MSG_NOSIGNAL);
            unasked_sent = true;
          }
          if (size < 3) continue;
          const std::uint8_t* last = &bytes[size - 3];
          if (last[0] == 0x1D && last[1] == 0x56 && last[2] == 0x41) ++cuts;
          // Requests cannot overlap: n (1 to 4) is never the DLE that starts the next one.
          if (last[0] == 0x10 && last[1] == 0x04 && last[2] >= 1 && last[2] <= 4) {
            if (auto answer = m_answer({last[2], requests++, cuts}))
              (void)!::send(fd, &*answer, 1, MSG_NOSIGNAL);
          }
        }
      }
    }
    ::close(fd);
    // A reset connection is recorded too, as an empty entry, so tests can tell "connected but sent
    // nothing" from "never connected".
    std::lock_guard lock(m_mutex);
    m_connections.push_back(std::move(bytes));
  }
}

std::vector<std::uint8_t> job_stream(const std::vector<std::uint8_t>& received) {
  const std::size_t before = status_requests_before.size();
  const std::size_t after = status_request_after.size();
  // The size check comes first so that neither comparison runs outside a short stream: 9 bytes
  // before and 3 after make 12 the minimum.
  const bool framed =
      received.size() >= before + after &&
      std::equal(status_requests_before.begin(), status_requests_before.end(), received.begin()) &&
      std::equal(status_request_after.begin(), status_request_after.end(), received.end() - after);
  EXPECT_TRUE(framed) << "the job is not framed by its status requests";
  if (!framed) return {};
  return {received.begin() + before, received.end() - after};
}

std::vector<std::vector<std::uint8_t>> local_printer::received() {
  if (m_thread.joinable()) {
    // Connections already queued are served before the stop is seen.
    for (;;) {
      pollfd pending{m_listener, POLLIN, 0};
      if (::poll(&pending, 1, 0) <= 0) break;
      ::usleep(1000);
    }
    char stop = 1;
    (void)!::write(m_stop_pipe[1], &stop, 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_stop_pipe[0]);
    ::close(m_stop_pipe[1]);
  }
  std::lock_guard lock(m_mutex);
  return m_connections;
}

}  // namespace pdv::print::testing

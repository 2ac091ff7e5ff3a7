#include "answering_printer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace fuzz {
namespace {

// A healthy printer's answer to each DLE EOT n (bits 1 and 4 are always set).
constexpr std::uint8_t quiet_status = 0x12;
constexpr std::size_t reset_after_bytes = 4096;

// The choice for the next connection, as behaviour | confirms << 3 (one byte, so lock-free).
std::atomic<std::uint8_t> next_choice{1 << 3};

// 127.64-127.x.y for the answering printer, 127.128-191.x.y for the silent one: the process ID
// spread over the last three bytes, away from 127.0.x.y where the other tools listen.
std::string address_for(bool silent) {
  const auto pid = static_cast<unsigned>(::getpid());
  const unsigned second = (silent ? 128U : 64U) + ((pid >> 16) & 63U);
  return "127." + std::to_string(second) + "." + std::to_string((pid >> 8) & 255U) + "." +
         std::to_string(pid & 255U);
}

std::uint8_t status_answer(printer_behaviour behaviour, std::uint8_t n, bool after_job) {
  switch (behaviour) {
    case printer_behaviour::paper_low:
      return n == 4 ? quiet_status | 0x0C : quiet_status;
    case printer_behaviour::paper_out:
      return n == 2 ? quiet_status | 0x20 : n == 4 ? quiet_status | 0x60 : quiet_status;
    case printer_behaviour::cover_open:
      return n == 2 ? quiet_status | 0x04 : quiet_status;
    case printer_behaviour::failed:
      return n == 1 ? quiet_status | 0x08 : n == 2 ? quiet_status | 0x40 : quiet_status;
    case printer_behaviour::paper_ends:
      return n == 2 && after_job ? quiet_status | 0x20 : quiet_status;
    default:
      return quiet_status;
  }
}

// Reads a connection's bytes and answers the requests in them as they arrive: DLE EOT n with a
// status byte (inside raster data too, as printers do), GS ( H 6 0 48 48 d1..d4 with
// 37 22 d1..d4 00.
class request_reader {
 public:
  explicit request_reader(printer_choice choice) : m_choice(choice) {}

  // The answers owed for `bytes`, appended to `answers`.
  void take(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& answers) {
    for (std::size_t k = 0; k < size; ++k) {
      m_recent[m_kept % m_recent.size()] = bytes[k];
      ++m_kept;
      answer_status(answers);
      answer_process_id(answers);
    }
  }

 private:
  std::uint8_t back(std::size_t k) const { return m_recent[(m_kept - 1 - k) % m_recent.size()]; }

  void answer_status(std::vector<std::uint8_t>& answers) {
    if (m_kept < 3 || back(2) != 0x10 || back(1) != 0x04) return;
    const std::uint8_t n = back(0);
    if (n < 1 || n > 4) return;
    // The first DLE EOT 2 is the status check before the job; a later one follows its pages.
    const bool after_job = n == 2 && m_offline_asked++ > 0;
    answers.push_back(status_answer(m_choice.behaviour, n, after_job));
  }

  void answer_process_id(std::vector<std::uint8_t>& answers) {
    static constexpr std::uint8_t head[] = {0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30};
    if (!m_choice.confirms || m_kept < 11) return;
    for (std::size_t k = 0; k < sizeof head; ++k)
      if (back(10 - k) != head[k]) return;
    answers.insert(answers.end(), {0x37, 0x22, back(3), back(2), back(1), back(0), 0x00});
  }

  printer_choice m_choice;
  std::array<std::uint8_t, 16> m_recent{};
  std::size_t m_kept = 0;
  unsigned m_offline_asked = 0;
};

void send_all(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

void hang_up_with_reset(int fd) {
  linger abrupt{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
  ::close(fd);
}

// Serves one connection to its end in the state chosen when it was accepted.
void serve_answering(int fd) {
  // Answers go out at once, as a printer's do, not held back for the host's delayed ACK.
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  const std::uint8_t chosen = next_choice.load();
  const printer_choice choice{static_cast<printer_behaviour>(chosen & 7), (chosen & 8) != 0};
  request_reader reader(choice);
  std::vector<std::uint8_t> answers;
  std::size_t received = 0;
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    // Acknowledged at once (Linux turns quick ACKs off again by itself): the host counts a page
    // taken by its acknowledgement, and would otherwise poll for a delayed one.
    ::setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &yes, sizeof yes);
    received += static_cast<std::size_t>(got);
    if (choice.behaviour == printer_behaviour::resets && received > reset_after_bytes) {
      hang_up_with_reset(fd);
      return;
    }
    answers.clear();
    reader.take(buffer, static_cast<std::size_t>(got), answers);
    send_all(fd, answers);
  }
  ::close(fd);
}

// Reads every connection to its end and never says a word.
void serve_silent(int fd) {
  std::uint8_t sink[65536];
  while (::recv(fd, sink, sizeof sink, 0) > 0) {
  }
  ::close(fd);
}

void listen_on(const std::string& address, void (*serve)(int)) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(9100);
  ::inet_pton(AF_INET, address.c_str(), &sa.sin_addr);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      ::listen(listener, 16) != 0) {
    std::fprintf(stderr, "print_path_fuzzer: listen on %s:9100: %s\n", address.c_str(),
                 std::strerror(errno));
    std::abort();
  }
  // One job prints at a time: connections are served one after another.
  std::thread([listener, serve] {
    for (;;) {
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) serve(fd);
    }
  }).detach();
}

}  // namespace

void start_printers() {
  listen_on(address_for(false), serve_answering);
  listen_on(address_for(true), serve_silent);
}

std::string choose_printer(printer_choice choice) {
  next_choice.store(static_cast<std::uint8_t>(static_cast<unsigned>(choice.behaviour) |
                                              (choice.confirms ? 8U : 0U)));
  return address_for(choice.behaviour == printer_behaviour::silent);
}

}  // namespace fuzz

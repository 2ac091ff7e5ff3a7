// virtual-printer: an ESC/POS network printer on TCP that writes each cut page as a PNG.
//   virtual-printer [--host 127.0.0.1] [--port 9100] --out DIR
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "escpos_stream_decoder.h"
#include "page_recorder.h"

namespace {

struct options {
  std::string host = "127.0.0.1";
  int port = 9100;
  std::string out;
};

bool parse_options(int argc, char** argv, options& opts) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    if (arg == "--host")
      opts.host = argv[++i];
    else if (arg == "--port")
      opts.port = std::atoi(argv[++i]);
    else if (arg == "--out")
      opts.out = argv[++i];
    else
      return false;
  }
  return !opts.out.empty() && opts.port >= 0 && opts.port <= 65535;
}

// A socket descriptor closed when it goes out of scope.
class fd_holder {
 public:
  explicit fd_holder(int fd = -1) : m_fd(fd) {}
  fd_holder(fd_holder&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  fd_holder(const fd_holder&) = delete;
  fd_holder& operator=(const fd_holder&) = delete;
  ~fd_holder() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int get() const { return m_fd; }

 private:
  int m_fd;
};

struct connection {
  fd_holder socket;
  virtual_printer::escpos_stream_decoder decoder;
  virtual_printer::page_recorder recorder;
};

int fail(const std::string& message) {
  std::cerr << "virtual-printer: " << message << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  options opts;
  if (!parse_options(argc, argv, opts)) {
    std::cerr << "usage: virtual-printer [--host 127.0.0.1] [--port 9100] --out DIR" << std::endl;
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(opts.out, error);
  virtual_printer::page_sink sink(opts.out);
  if (!sink.ok()) return fail("cannot write to " + opts.out);

  // SIGTERM/SIGINT arrive as readable data, so the loop ends cleanly between two reads.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  sigprocmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  fd_holder signals(signalfd(-1, &stop_signals, SFD_CLOEXEC));

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(opts.port));
  if (inet_pton(AF_INET, opts.host.c_str(), &address.sin_addr) != 1)
    return fail("not an IPv4 address: " + opts.host);
  fd_holder listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  int yes = 1;
  setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener.get(), 16) != 0)
    return fail("cannot listen on " + opts.host + ":" + std::to_string(opts.port) + ": " +
                std::strerror(errno));
  socklen_t length = sizeof address;
  getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length);
  std::cout << "listening on " << opts.host << ":" << ntohs(address.sin_port) << std::endl;

  std::map<int, std::unique_ptr<connection>> connections;
  int connection_count = 0;
  std::vector<std::uint8_t> buffer(1 << 16);
  for (;;) {
    std::vector<pollfd> watched = {{signals.get(), POLLIN, 0}, {listener.get(), POLLIN, 0}};
    for (auto& [fd, conn] : connections) watched.push_back({fd, POLLIN, 0});
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return fail(std::string("poll: ") + std::strerror(errno));
    }
    if (watched[0].revents) break;
    if (watched[1].revents & POLLIN) {
      int fd = accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        ++connection_count;
        connections.emplace(fd, std::make_unique<connection>(
                                    connection{fd_holder(fd), {}, {sink, connection_count}}));
      }
    }
    for (std::size_t i = 2; i < watched.size(); ++i) {
      if (!watched[i].revents) continue;
      auto& conn = *connections.at(watched[i].fd);
      ssize_t got = recv(watched[i].fd, buffer.data(), buffer.size(), 0);
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) {
        conn.recorder.apply(conn.decoder.feed(buffer.data(), static_cast<std::size_t>(got)));
        continue;
      }
      // End of stream (or a reset): whatever is pending is reported and the page closed.
      conn.recorder.apply(conn.decoder.finish());
      conn.recorder.finish();
      connections.erase(watched[i].fd);
    }
  }
  for (auto& [fd, conn] : connections) {
    conn->recorder.apply(conn->decoder.finish());
    conn->recorder.finish();
  }
  std::cout << "stopped" << std::endl;
  return 0;
}

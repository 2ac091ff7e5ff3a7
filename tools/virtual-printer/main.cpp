// virtual-printer: an ESC/POS network printer on TCP that writes each cut page as a PNG and
// answers status requests (DLE EOT 1, 2, 4) as its condition says.
//   virtual-printer [--host 127.0.0.1] [--port 9100] --out DIR [--state ready|paper-low|
//                   paper-out|cover-open|offline|silent] [--paper-out-after N]
//                   [--paper-end drop|hold] [--page-ms MS] [--control-port 9101]
//                   [--device [--link PATH]] [--input-buffer BYTES] [--no-confirms]
// --paper-end hold: when the paper runs out after N pages, the printer stops reading (its
// sender's bytes wait unacknowledged) and prints what it kept once the paper is back.
// --device: a USB printer instead, on a pseudo-terminal in raw mode (bytes pass unchanged both
// ways, like the kernel's printer device); its path is printed ("device /dev/pts/N") and, with
// --link, PATH is made a symbolic link to it (a fake <dev>/usb/lpN for the terminal).
// --input-buffer: bytes it reads ahead of what it has printed (taken, so acknowledged, but not on
// paper yet); a power loss empties it. It answers GS ( H process ID requests once everything
// before them is printed (37 22 d1..d4 00), as the models that have it do; --no-confirms: it
// ignores them, as the others do.
// The control port (same host; 0 for none) takes one line per connection, answered "ok" or
// what was wrong: "state NAME", "paper-out-after N", "paper-end drop|hold", "page-ms MS",
// "input-buffer BYTES", "confirms on|off" and "power-loss" (every connection is reset and what
// it had taken but not printed is gone; a device goes away and comes back as a new one). Drawer
// pulses go to drawer.log in the output folder, one line each.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "escpos_stream_decoder.h"
#include "page_recorder.h"
#include "printer_condition.h"
#include "realtime_scanner.h"

namespace {

struct options {
  std::string host = "127.0.0.1";
  int port = 9100;
  int control_port = 9101;
  std::string out;
  bool device = false;
  std::string link;                        // with device: made a link to the device
  std::vector<std::string> control_lines;  // from the flags, applied at start
};

bool parse_options(int argc, char** argv, options& opts) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--device") {
      opts.device = true;
      continue;
    }
    if (arg == "--no-confirms") {
      opts.control_lines.push_back("confirms off");
      continue;
    }
    if (i + 1 >= argc) return false;
    if (arg == "--link")
      opts.link = argv[++i];
    else if (arg == "--host")
      opts.host = argv[++i];
    else if (arg == "--port")
      opts.port = std::atoi(argv[++i]);
    else if (arg == "--out")
      opts.out = argv[++i];
    else if (arg == "--control-port")
      opts.control_port = std::atoi(argv[++i]);
    else if (arg == "--state")
      opts.control_lines.push_back(std::string("state ") + argv[++i]);
    else if (arg == "--paper-out-after")
      opts.control_lines.push_back(std::string("paper-out-after ") + argv[++i]);
    else if (arg == "--paper-end")
      opts.control_lines.push_back(std::string("paper-end ") + argv[++i]);
    else if (arg == "--page-ms")
      opts.control_lines.push_back(std::string("page-ms ") + argv[++i]);
    else if (arg == "--input-buffer")
      opts.control_lines.push_back(std::string("input-buffer ") + argv[++i]);
    else
      return false;
  }
  return !opts.out.empty() && (opts.link.empty() || opts.device) && opts.port >= 0 &&
         opts.port <= 65535 && opts.control_port >= 0 && opts.control_port <= 65535;
}

// A socket descriptor closed when it goes out of scope.
class fd_holder {
 public:
  explicit fd_holder(int fd = -1) : m_fd(fd) {}
  fd_holder(fd_holder&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  fd_holder(const fd_holder&) = delete;
  fd_holder& operator=(const fd_holder&) = delete;
  fd_holder& operator=(fd_holder&& other) noexcept {
    std::swap(m_fd, other.m_fd);
    return *this;
  }
  ~fd_holder() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int get() const { return m_fd; }

 private:
  int m_fd;
};

struct connection {
  fd_holder socket;  // or the device's pseudo-terminal
  virtual_printer::escpos_stream_decoder decoder;
  virtual_printer::page_recorder recorder;
  virtual_printer::realtime_scanner scanner;
  // With a read-ahead buffer, status requests are answered as they are read (in real time, as a
  // printer does), not once what came before them is printed.
  virtual_printer::realtime_scanner read_scanner;
  // Read but not yet printed: the paper ran out with the printer keeping its input.
  std::vector<std::uint8_t> kept;
  // Read ahead of the printing (--input-buffer), printed a piece at a time.
  std::vector<std::uint8_t> input;
};

// Prints decoded items in order; a process ID request is answered once what came before it is
// printed, by a printer that confirms.
void print_items(connection& conn, const virtual_printer::printer_condition& condition,
                 std::vector<virtual_printer::decoded_item> items) {
  std::vector<virtual_printer::decoded_item> before;
  for (auto& item : items) {
    if (auto* request = std::get_if<virtual_printer::process_id_request>(&item)) {
      conn.recorder.apply(std::move(before));
      before.clear();
      if (!condition.confirms()) continue;
      std::string response = "\x37\x22" + request->id + std::string(1, '\0');
      (void)!write(conn.socket.get(), response.data(), response.size());
      continue;
    }
    before.push_back(std::move(item));
  }
  conn.recorder.apply(std::move(before));
}

// Bytes decoded at a time: where the paper runs out, at most this much of what follows the last
// page was decoded; the rest is kept as it came.
constexpr std::size_t piece_size = 512;

// Prints what arrived, answering each status request once everything before it was printed.
// Stops where the paper ran out under a printer that keeps its input, keeping the rest.
void take_bytes(connection& conn, const virtual_printer::printer_condition& condition,
                const std::uint8_t* data, std::size_t size) {
  for (std::size_t start = 0; start < size; start += piece_size) {
    if (condition.holding_input()) {
      conn.kept.insert(conn.kept.end(), data + start, data + size);
      return;
    }
    const std::uint8_t* piece = data + start;
    const std::size_t length = std::min(piece_size, size - start);
    std::size_t done = 0;
    for (auto [end, n] : conn.scanner.scan(piece, length)) {
      print_items(conn, condition, conn.decoder.feed(piece + done, end - done));
      done = end;
      if (condition.input_buffer() > 0) continue;
      if (auto answer = condition.answer(n)) (void)!write(conn.socket.get(), &*answer, 1);
    }
    print_items(conn, condition, conn.decoder.feed(piece + done, length - done));
  }
}

// The paper is back: prints what each connection kept, until the paper runs out again.
void take_kept_bytes(std::map<int, std::unique_ptr<connection>>& connections,
                     const virtual_printer::printer_condition& condition) {
  for (auto& [fd, conn] : connections) {
    if (condition.holding_input()) return;
    auto kept = std::move(conn->kept);
    conn->kept.clear();
    take_bytes(*conn, condition, kept.data(), kept.size());
  }
}

// Listens on `host`:`port`; -1 on failure.
int listen_on(const std::string& host, int port, sockaddr_in& address, int receive_buffer = 0) {
  address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return -1;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // Set before listening so accepted connections get it: a printer's buffer is small, so a
  // slow printer holds the sender back as a real one does.
  if (receive_buffer > 0)
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return fd;
}

// One control request: a line in, a line out, then the connection closes.
void serve_control(int fd, virtual_printer::printer_condition& condition) {
  std::string line;
  char c;
  pollfd watched{fd, POLLIN, 0};
  while (line.size() < 200 && poll(&watched, 1, 1000) > 0 && recv(fd, &c, 1, 0) == 1 && c != '\n')
    line.push_back(c);
  std::string answer = condition.apply_control(line) + "\n";
  std::cout << "control: " << line << " -> " << answer << std::flush;
  (void)!send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
  close(fd);
}

// The device's pseudo-terminal: the terminal's side (the slave) in raw mode and kept open, so
// the line stays up between jobs and nothing is translated or echoed; the master is ours.
// Answers the master, or -1.
int open_device(std::string& path, fd_holder& slave_keeper) {
  int master = -1, slave = -1;
  char name[128] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return -1;
  termios mode{};
  tcgetattr(slave, &mode);
  cfmakeraw(&mode);
  tcsetattr(slave, TCSANOW, &mode);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  slave_keeper = fd_holder(slave);
  path = name;
  return master;
}

// Prints the next piece of what each connection read ahead; true while some is left.
bool print_read_ahead(std::map<int, std::unique_ptr<connection>>& connections,
                      const virtual_printer::printer_condition& condition) {
  bool left = false;
  for (auto& [fd, conn] : connections) {
    if (conn->input.empty() || condition.holding_input()) continue;
    const std::size_t length = std::min(piece_size, conn->input.size());
    std::vector<std::uint8_t> piece(conn->input.begin(), conn->input.begin() + length);
    conn->input.erase(conn->input.begin(), conn->input.begin() + length);
    take_bytes(*conn, condition, piece.data(), piece.size());
    left = left || !conn->input.empty();
  }
  return left;
}

// The power went: each connection is reset (a network printer) or hung up (a device), and what
// it had taken but not printed is lost. Answers the bytes lost.
std::size_t lose_power(std::map<int, std::unique_ptr<connection>>& connections) {
  std::size_t lost = 0;
  for (auto& [fd, conn] : connections) {
    lost += conn->input.size() + conn->kept.size();
    conn->recorder.lose_page();
    const linger reset_on_close{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset_on_close, sizeof reset_on_close);
  }
  connections.clear();
  return lost;
}

int fail(const std::string& message) {
  std::cerr << "virtual-printer: " << message << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  options opts;
  if (!parse_options(argc, argv, opts)) {
    std::cerr
        << "usage: virtual-printer [--host 127.0.0.1] [--port 9100] --out DIR [--state S] "
           "[--paper-out-after N] [--paper-end drop|hold] [--page-ms MS] [--control-port 9101] "
           "[--device [--link PATH]]"
        << std::endl;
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

  virtual_printer::printer_condition condition;
  for (const auto& line : opts.control_lines)
    if (auto outcome = condition.apply_control(line); outcome != "ok") return fail(outcome);

  std::map<int, std::unique_ptr<connection>> connections;
  int connection_count = 0;
  sockaddr_in address{};
  constexpr int printer_buffer = 32 * 1024;
  constexpr int holding_buffer = 4 * 1024;
  fd_holder listener;
  fd_holder device_slave;
  std::string device_path;
  // The device appears (at start, and again after a power loss) as a new pseudo-terminal.
  auto attach_device = [&]() -> bool {
    int master = open_device(device_path, device_slave);
    if (master < 0) return false;
    if (!opts.link.empty()) {
      std::filesystem::remove(opts.link, error);
      std::filesystem::create_symlink(device_path, opts.link, error);
      if (error) return false;
    }
    ++connection_count;
    connections.emplace(
        master, std::make_unique<connection>(connection{
                    fd_holder(master), {}, {sink, condition, connection_count}, {}, {}, {}, {}}));
    return true;
  };
  if (opts.device) {
    if (!attach_device())
      return fail("cannot open a pseudo-terminal or link it: " + std::string(std::strerror(errno)));
  } else {
    listener = fd_holder(listen_on(opts.host, opts.port, address, printer_buffer));
    if (listener.get() < 0)
      return fail("cannot listen on " + opts.host + ":" + std::to_string(opts.port) + ": " +
                  std::strerror(errno));
  }
  fd_holder control;
  std::string control_note;
  if (opts.control_port > 0) {
    sockaddr_in control_address{};
    control = fd_holder(listen_on(opts.host, opts.control_port, control_address));
    if (control.get() < 0)
      return fail("cannot listen on " + opts.host + ":" + std::to_string(opts.control_port));
    control_note = " (control on port " + std::to_string(ntohs(control_address.sin_port)) + ")";
  }
  if (opts.device)
    std::cout << "device " << device_path << control_note << std::endl;
  else
    std::cout << "listening on " << opts.host << ":" << ntohs(address.sin_port) << control_note
              << std::endl;

  std::vector<std::uint8_t> buffer(1 << 16);
  bool read_ahead_left = false;
  for (;;) {
    std::vector<pollfd> watched = {
        {signals.get(), POLLIN, 0}, {listener.get(), POLLIN, 0}, {control.get(), POLLIN, 0}};
    // Out of paper with its input kept, the printer reads nothing: its buffers fill up. With a
    // full read-ahead buffer it reads on only as it prints.
    if (!condition.holding_input())
      for (auto& [fd, conn] : connections)
        if (condition.input_buffer() == 0 || conn->input.size() < condition.input_buffer())
          watched.push_back({fd, POLLIN, 0});
    if (poll(watched.data(), watched.size(), read_ahead_left ? 0 : -1) < 0) {
      if (errno == EINTR) continue;
      return fail(std::string("poll: ") + std::strerror(errno));
    }
    if (watched[0].revents) break;
    if (watched[1].revents & POLLIN) {
      int fd = accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        // A printer that keeps its input has a real one's few kilobytes of buffer: when its
        // paper ends it holds less than a page more than it printed.
        if (condition.holds_at_paper_end())
          setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &holding_buffer, sizeof holding_buffer);
        ++connection_count;
        connections.emplace(
            fd, std::make_unique<connection>(connection{
                    fd_holder(fd), {}, {sink, condition, connection_count}, {}, {}, {}, {}}));
      }
    }
    if (watched[2].revents & POLLIN) {
      int fd = accept4(control.get(), nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) serve_control(fd, condition);
      if (condition.take_power_loss()) {
        std::cout << "power lost: " << lose_power(connections) << " bytes taken and not printed"
                  << std::endl;
        if (opts.device && !attach_device()) return fail("the device did not come back");
        if (opts.device) std::cout << "device " << device_path << std::endl;
        continue;
      }
      take_kept_bytes(connections, condition);
    }
    for (std::size_t i = 3; i < watched.size(); ++i) {
      if (!watched[i].revents) continue;
      auto& conn = *connections.at(watched[i].fd);
      const std::size_t room =
          condition.input_buffer() == 0
              ? buffer.size()
              : std::min(buffer.size(), condition.input_buffer() - conn.input.size());
      ssize_t got = read(watched[i].fd, buffer.data(), room);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got > 0 && condition.input_buffer() > 0) {
        for (auto [end, n] : conn.read_scanner.scan(buffer.data(), static_cast<std::size_t>(got)))
          if (auto answer = condition.answer(n)) (void)!write(conn.socket.get(), &*answer, 1);
        conn.input.insert(conn.input.end(), buffer.data(), buffer.data() + got);
        continue;
      }
      if (got > 0) {
        take_bytes(conn, condition, buffer.data(), static_cast<std::size_t>(got));
        continue;
      }
      // What it read ahead is still printed before the page closes.
      while (!conn.input.empty() && !condition.holding_input()) {
        auto rest = std::move(conn.input);
        conn.input.clear();
        take_bytes(conn, condition, rest.data(), rest.size());
      }
      // End of stream (or a reset): whatever is pending is reported and the page closed.
      conn.recorder.apply(conn.decoder.finish());
      conn.recorder.finish();
      connections.erase(watched[i].fd);
    }
    read_ahead_left = print_read_ahead(connections, condition);
  }
  for (auto& [fd, conn] : connections) {
    conn->recorder.apply(conn->decoder.finish());
    conn->recorder.finish();
  }
  if (!opts.link.empty()) std::filesystem::remove(opts.link, error);
  std::cout << "stopped" << std::endl;
  return 0;
}

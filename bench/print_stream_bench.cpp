// How a print job's cost grows with its size: for a one-ticket and a 3,000-ticket job, the time
// from the command to the first page's first byte at the printer, the whole job's time, and the
// most files the printing process held open and the most bytes it kept in its temporary
// directory at any moment. Prints figures; asserts nothing.
//   print_stream_bench PRINTER_ADDRESS [TICKETS...]   (default 1 and 3000)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_tickets.h"
#include "print/print_service.h"

namespace {

using nlohmann::json;
using clock_type = std::chrono::steady_clock;
namespace fs = std::filesystem;

double ms_between(clock_type::time_point from, clock_type::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string job_of(const std::string& printer, int tickets) {
  return json{{"printer",
               {{"connectionType", 3},
                {"model", "i9"},
                {"connectionAddress", printer},
                {"connectionParams", 9100},
                {"paperWidth", 80}}},
              {"job", {{"action", "printTicket"}, {"payload", pdv::bench::bench_order(tickets)}}}}
      .dump();
}

// A printer that is always ready: answers every status request with 0x12, reads everything, and
// notes when the first byte after the three opening requests (the first page's) arrives.
class sink_printer {
 public:
  explicit sink_printer(const std::string& address) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(9100);
    ::inet_pton(AF_INET, address.c_str(), &sa.sin_addr);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        ::listen(m_listener, 4) != 0) {
      std::perror("listen");
      std::exit(1);
    }
    m_thread = std::thread([this] { serve(); });
  }
  ~sink_printer() {
    ::shutdown(m_listener, SHUT_RDWR);
    ::close(m_listener);
    m_thread.join();
  }
  // When the first page's first byte came, for the connection accepted after `since`.
  clock_type::time_point first_page_byte() const { return m_first_page.load(); }

 private:
  void serve() {
    for (;;) {
      int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) return;
      std::size_t seen = 0;
      std::uint8_t last[2] = {0, 0};
      bool noted = false;
      std::vector<std::uint8_t> buffer(1 << 16);
      for (ssize_t got; (got = ::recv(fd, buffer.data(), buffer.size(), 0)) > 0;) {
        for (ssize_t i = 0; i < got; ++i) {
          const std::uint8_t b = buffer[i];
          if (last[0] == 0x10 && last[1] == 0x04 && b >= 1 && b <= 4) {
            const std::uint8_t ready = 0x12;
            ::send(fd, &ready, 1, MSG_NOSIGNAL);
          }
          last[0] = last[1];
          last[1] = b;
        }
        seen += static_cast<std::size_t>(got);
        if (!noted && seen > 9) {
          m_first_page.store(clock_type::now());
          noted = true;
        }
      }
      ::close(fd);
    }
  }

  int m_listener = -1;
  std::atomic<clock_type::time_point> m_first_page{};
  std::thread m_thread;
};

std::size_t open_files_of(pid_t pid) {
  std::error_code error;
  std::size_t count = 0;
  for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error);
       !error && it != fs::directory_iterator(); it.increment(error))
    ++count;
  return count;
}

std::uintmax_t bytes_under(const fs::path& dir) {
  std::error_code error;
  std::uintmax_t total = 0;
  for (auto it = fs::recursive_directory_iterator(dir, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code size_error;
    if (it->is_regular_file(size_error)) total += it->file_size(size_error);
  }
  return total;
}

void measure(const std::string& address, sink_printer& printer, int tickets) {
  const std::string job = job_of(address, tickets);
  const fs::path tmp = fs::temp_directory_path() / ("pdv-print-stream-" + std::to_string(getpid()));
  fs::create_directories(tmp);
  const auto started = clock_type::now();
  pid_t child = fork();
  if (child == 0) {
    ::setenv("TMPDIR", tmp.c_str(), 1);
    _exit(pdv::print::print(job) == "OK" ? 0 : 1);
  }
  std::size_t most_files = 0;
  std::uintmax_t most_bytes = 0;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    most_files = std::max(most_files, open_files_of(child));
    most_bytes = std::max(most_bytes, bytes_under(tmp));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const auto ended = clock_type::now();
  fs::remove_all(tmp);
  const auto first = printer.first_page_byte();
  std::printf(
      "%5d tickets: first page out %8.1f ms after the command, whole job %9.1f ms, max open "
      "files %zu, max temporary bytes %ju, answer %s\n",
      tickets, first > started ? ms_between(started, first) : -1.0, ms_between(started, ended),
      most_files, most_bytes, WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "OK" : "FAILED");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: print_stream_bench PRINTER_ADDRESS [TICKETS...]\n");
    return 2;
  }
  const std::string address = argv[1];
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1, 3000};
  sink_printer printer(address);
  for (int tickets : sizes) measure(address, printer, tickets);
  return 0;
}

// A job of more tickets than the usual soft limit of open files (1,024) prints: the host raises
// the limit at start, since every page file stays open until its page is sent.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "bridge/json.h"
#include "process.h"
#include "temp_dir.h"

namespace {

TEST(open_files, a_job_of_1100_tickets_prints_under_a_soft_limit_of_1024) {
  temp_dir dir;
  // A printer on loopback that reads each connection to its end.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(9100);
  ::inet_pton(AF_INET, "127.0.26.1", &sa.sin_addr);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  std::atomic<std::size_t> received = 0;
  std::thread printer([&] {
    const int fd = ::accept(listener, nullptr, nullptr);
    char chunk[65536];
    for (ssize_t got; (got = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) received += got;
    ::close(fd);
  });

  pdv::json tickets = pdv::json::array();
  for (int i = 0; i < 1100; ++i) tickets.push_back({{"codigo", "T" + std::to_string(i)}});
  const pdv::json job = {
      {"printer",
       {{"connectionType", 3},
        {"model", "i9"},
        {"connectionAddress", "127.0.26.1"},
        {"connectionParams", 9100},
        {"paperWidth", 58}}},
      {"job",
       {{"action", "printTicket"},
        {"payload", {{"numero", 1}, {"pontovenda", {{"id", 1}}}, {"ticketList", tickets}}}}}};
  const auto ran =
      run_process({"bash", "-c", "ulimit -Sn 1024 && exec \"$0\" invoke print \"$1\"",
                   PDV_EXECUTABLE, pdv::json{{"payload", job.dump()}}.dump()},
                  {"XDG_DATA_HOME=" + dir.path().string(), "TMPDIR=" + dir.path().string()});
  printer.join();
  ::close(listener);
  EXPECT_EQ(ran.out, "\"OK\"\n") << ran.err;
  EXPECT_GT(received.load(), 1100u * 1000u);
}

}  // namespace

// A tiny HTTP/1.1 server on 127.0.0.1 for the updater tests: fixed answers by path, one
// connection at a time, each answered and closed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Tests fill this by position: {302, "", url} is a redirect with an empty body. The order of the
// fields is therefore part of the interface, and a new one belongs at the end.
struct canned_answer {
  int status = 200;
  std::string body;
  std::string location;  // a Location header, for redirects
  std::string headers;   // more header lines, each ending in "\r\n"
  // Setting it makes the other fields irrelevant, because send_endless writes its own 200 head.
  bool endless = false;  // the body never ends: sent until the client goes away
};

// The constructor starts one thread that runs serve() until the destructor stops it. Once it runs,
// m_answers and m_requested are shared with the test's thread and touched only under m_mutex; m_fd
// and m_port are set before it starts and need no lock.
class local_http {
 public:
  explicit local_http(std::map<std::string, canned_answer> answers)
      : m_answers(std::move(answers)) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one and several servers can run in one test;
    // getsockname below reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_fd, 8);
    socklen_t length = sizeof address;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
  }
  ~local_http() {
    // The join comes before the close because serve() polls and accepts on m_fd until it returns.
    m_stop = true;
    m_thread.join();
    ::close(m_fd);
  }
  local_http(const local_http&) = delete;
  local_http& operator=(const local_http&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  // Changes what `path` answers from the next request on.
  void set_answer(const std::string& path, canned_answer answer) {
    std::lock_guard lock(m_mutex);
    m_answers[path] = std::move(answer);
  }
  std::vector<std::string> requested() {
    std::lock_guard lock(m_mutex);
    return m_requested;
  }

 private:
  void serve() {
    while (!m_stop) {
      pollfd ready{m_fd, POLLIN, 0};
      // With no client it wakes every 50 ms to look at m_stop; a plain blocking accept would leave
      // the destructor waiting.
      if (::poll(&ready, 1, 50) <= 0) continue;
      const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::string request;
      char buffer[4096];
      // The head may arrive in several pieces, so it reads up to the blank line that ends it.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      // In "GET /pdv?x=1 HTTP/1.1" start is 4 and the next space is at 12, which gives the 8
      // characters "/pdv?x=1". Without a space, npos + 1 wraps to 0.
      const auto start = request.find(' ') + 1;
      const std::string target = request.substr(start, request.find(' ', start) - start);
      canned_answer answer{404, "", ""};
      {
        std::lock_guard lock(m_mutex);
        // Recorded with its query and before the reply goes out, so a client that has its answer
        // will find its request in requested().
        m_requested.push_back(target);
        // The query is left out of the lookup, so one answer serves a path whatever its
        // parameters.
        const auto found = m_answers.find(target.substr(0, target.find('?')));
        // Copied, so the lock is not held during the sending and set_answer can replace the entry
        // meanwhile.
        if (found != m_answers.end()) answer = found->second;
      }
      if (answer.endless) {
        send_endless(client);
        ::close(client);
        continue;
      }
      const std::string location =
          answer.location.empty() ? "" : "Location: " + answer.location + "\r\n";
      const std::string head = "HTTP/1.1 " + std::to_string(answer.status) +
                               " X\r\nContent-Length: " + std::to_string(answer.body.size()) +
                               "\r\n" + location + answer.headers + "Connection: close\r\n\r\n";
      const std::string reply = head + answer.body;
      std::size_t sent = 0;
      while (sent < reply.size()) {
        // One call may take only part of the reply. MSG_NOSIGNAL turns a client that hung up into
        // an error here instead of a SIGPIPE that would end the test program.
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    }
  }

  // No length, no end: the body is whatever the client will take.
  void send_endless(int client) {
    const std::string head = "HTTP/1.1 200 X\r\nConnection: close\r\n\r\n";
    if (::send(client, head.data(), head.size(), MSG_NOSIGNAL) <= 0) return;
    const std::string chunk(64 * 1024, 'x');
    while (!m_stop && ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
    }
  }

  std::map<std::string, canned_answer> m_answers;
  int m_fd = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<std::string> m_requested;
  std::thread m_thread;
};

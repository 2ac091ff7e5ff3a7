// The virtual printer (tools/virtual-printer) as a child process of a test, and its control port.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "print/answer_text.h"
#include "print/transport/tcp_printer_connection.h"

// Spawns the printer's executable with its standard output on a pipe, and talks to a running
// printer over TCP. Construction blocks on the child's first output line, so later reads start at
// the second. The control function shares nothing with the process object but the host, which must
// be the same for both. A test that checks the exit status stops the child itself; otherwise the
// destructor does.
extern char** environ;

namespace pdv::print::testing {

// The virtual printer as a child process, stopped with SIGTERM.
class virtual_printer_process {
 public:
  // `program`: the virtual printer's executable; it listens on `host`:9100 (control 9101) and
  // writes its pages into `out`.
  virtual_printer_process(const std::string& program, const std::string& host,
                          const std::filesystem::path& out,
                          std::vector<std::string> more_options = {}) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::string out_dir = out.string();
    // These pointers borrow from the arguments and out_dir, which must stay unchanged until the
    // spawn returns.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                               const_cast<char*>("--host"),
                               const_cast<char*>(host.c_str()),
                               const_cast<char*>("--port"),
                               const_cast<char*>("9100"),
                               const_cast<char*>("--out"),
                               out_dir.data()};
    for (auto& option : more_options) argv.push_back(option.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      throw std::runtime_error("cannot start the virtual printer");
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    // The write end is already closed here, so the child's exit ends the stream; a copy left open
    // would keep fgets waiting.
    m_stdout = ::fdopen(pipe_fds[0], "r");
    m_first_line = read_line();
  }
  ~virtual_printer_process() {
    if (m_pid > 0) stop();
    if (m_stdout) std::fclose(m_stdout);
  }

  const std::string& first_line() const { return m_first_line; }
  // Keeps the newline, so a blank line is "\n" and an empty string means the output ended. A line
  // over 4095 characters arrives in pieces.
  std::string read_line() {
    char line[4096];
    return std::fgets(line, sizeof line, m_stdout) ? std::string(line) : std::string();
  }
  // Sends SIGTERM and answers the exit status.
  int stop() {
    ::kill(m_pid, SIGTERM);
    // Raw wait status, not the exit code: exit code 1 gives 256, death by SIGTERM 15, so 0 means
    // the child handled the signal and exited cleanly.
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    // Keeps the destructor from signalling a process id already reaped.
    m_pid = -1;
    return status;
  }

 private:
  pid_t m_pid = -1;
  std::FILE* m_stdout = nullptr;
  std::string m_first_line;
};

// One line to the printer's control port (9101); answers its reply.
inline std::string control(const std::string& host, const std::string& line) {
  tcp_printer_connection::options on_control_port;
  on_control_port.port = 9101;
  auto connection = tcp_printer_connection::open(host, on_control_port);
  if (!connection) return answer_text(connection.error());
  const std::string request = line + "\n";
  if (!connection->write_all(
          std::span(reinterpret_cast<const std::uint8_t*>(request.data()), request.size())))
    return "not sent";
  std::uint8_t reply[64];
  // One read of at most 64 bytes within two seconds. Failures also come back as text, so callers
  // compare with the exact reply, such as "ok\n".
  auto got =
      connection->read_some(reply, printer_connection::clock::now() + std::chrono::seconds(2));
  if (!got) return answer_text(got.error());
  return std::string(reinterpret_cast<const char*>(reply), *got);
}

}  // namespace pdv::print::testing

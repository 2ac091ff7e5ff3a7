// A pseudo-terminal in raw mode standing in for a USB printer's device file: bytes pass unchanged
// both ways, as through the kernel's printer driver. Records what the terminal writes and answers
// its status requests.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "local_printer.h"

namespace pdv::print::testing {

class pty_printer {
 public:
  // `reads` false: never reads, so the device stops taking bytes once its buffer is full.
  // `floods`: besides answering, it sends status bytes without end (a device that always has
  // bytes to read).
  explicit pty_printer(status_answer_fn answer = answers_ready, bool reads = true,
                       bool floods = false);
  ~pty_printer();
  pty_printer(const pty_printer&) = delete;
  pty_printer& operator=(const pty_printer&) = delete;

  // The terminal side, which the terminal opens as the printer.
  const std::string& device() const { return m_device; }
  // Makes `link` (a fake <dev>/usb/lpN) a symbolic link to the device.
  void link_as(const std::filesystem::path& link) const;
  // The printer goes away: its side closes, and the device's side with it.
  void hang_up();
  // Waits until everything written so far was read, stops, and answers the bytes.
  std::vector<std::uint8_t> received();

 private:
  void serve();

  int m_master = -1;
  int m_slave = -1;  // kept open so the line stays up between jobs
  std::string m_device;
  status_answer_fn m_answer;
  bool m_reads;
  std::atomic<bool> m_stop = false;
  std::thread m_thread;
  std::thread m_flood;
  std::mutex m_mutex;
  std::vector<std::uint8_t> m_bytes;
};

// Sets an environment variable for the object's lifetime.
class scoped_env {
 public:
  scoped_env(const char* name, const std::string& value);
  ~scoped_env();
  scoped_env(const scoped_env&) = delete;
  scoped_env& operator=(const scoped_env&) = delete;

 private:
  std::string m_name;
  std::string m_previous;
  bool m_had_previous = false;
};

}  // namespace pdv::print::testing

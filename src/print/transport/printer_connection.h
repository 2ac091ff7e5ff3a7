// A byte pipe to one printer (a network socket, a printer device): what delivering a job and
// asking a printer's status need, and nothing of ESC/POS.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <string>

#include "print/print_error.h"

namespace pdv::print {

// How long a printer may keep us waiting. Each bound is a whole number of milliseconds.
struct printer_timeouts {
  // To have the connection accepted, over every address the name resolves to.
  std::chrono::milliseconds connect{5000};
  // Without the printer taking a single byte, while bytes are still on their way.
  std::chrono::milliseconds stall{10000};
  // After the printer took the last byte, for it to close its side (or reset) in answer to ours.
  std::chrono::milliseconds close_wait{3000};
  // After a job, for bytes the printer sent on its own while working through it to arrive before
  // the answer to the status request that follows it (printer_status.h).
  std::chrono::milliseconds settle{20};

  // The defaults above, each replaced by PDV_PRINTER_CONNECT_MS, PDV_PRINTER_STALL_MS,
  // PDV_PRINTER_CLOSE_WAIT_MS or PDV_PRINTER_SETTLE_MS when set to a positive number (tests and
  // the fuzzer's printer on loopback shorten them).
  static printer_timeouts from_environment();
};

// What every connection to a printer is opened with.
struct connection_options {
  printer_timeouts timeouts = printer_timeouts::from_environment();
  // Every wait ends early, with a failure, once a stop is requested (the application closing).
  std::stop_token stop;
};

// Told how many of the bytes written since the connection opened the printer has taken.
using taken_fn = std::function<void(std::size_t)>;
// Shown every byte the printer sends, as it is read, whoever reads it.
using received_fn = std::function<void(std::span<const std::uint8_t>)>;

class printer_connection {
 public:
  using clock = std::chrono::steady_clock;

  virtual ~printer_connection() = default;

  // Hands all of `bytes` on towards the printer. Fails when the printer is gone, or takes
  // nothing for the stall bound while bytes wait. While it waits, and once done, `taken` is
  // told as in wait_until_taken.
  virtual status write_all(std::span<const std::uint8_t> bytes, const taken_fn& taken = {}) = 0;

  // Waits until the printer has taken every byte written so far, reading and dropping what it
  // sends meanwhile (counted in received_bytes()). `taken` is told as that count grows. Fails
  // when the printer takes nothing for the stall bound, or goes away.
  virtual status wait_until_taken(const taken_fn& taken = {}) = 0;

  // Reads what the printer sent into `into`, waiting until `deadline` for a first byte. Answers
  // how many bytes were read (0 when none came by the deadline; a deadline already past only
  // takes what is there). Fails when the printer went away or a stop was requested.
  virtual result<std::size_t> read_some(std::span<std::uint8_t> into,
                                        clock::time_point deadline) = 0;

  // Ends the job: waits until the printer has taken every byte and lets it go. Fails when it
  // goes away first or stops taking bytes for the stall bound.
  virtual status finish() = 0;

  // Bytes written since the connection opened, and bytes read meanwhile.
  std::size_t written_bytes() const { return m_written; }
  std::size_t received_bytes() const { return m_received; }

  // `watch` sees every byte read from now on (answers the printer sends on its own among the
  // status bytes). Empty: none.
  void watch_received(received_fn watch) { m_watch = std::move(watch); }

 protected:
  // Counts bytes just read and shows them to the watcher.
  void note_received(std::span<const std::uint8_t> bytes) {
    m_received += bytes.size();
    if (m_watch) m_watch(bytes);
  }

  std::size_t m_written = 0;
  std::size_t m_received = 0;
  received_fn m_watch;
};

// A printer sends a few status bytes of its own at most; one that sends without end must not
// hold the print worker: reading what nobody asked for stops after this many bytes or this long.
inline constexpr std::size_t unasked_bytes_limit = 4096;
inline constexpr std::chrono::milliseconds unasked_time_limit{50};

// Reads and drops the bytes the printer has sent so far (status bytes nobody waits for), up to
// unasked_bytes_limit bytes and unasked_time_limit; answers how many. Never waits for more;
// read failures end it quietly.
std::size_t drop_pending_input(printer_connection& connection);

}  // namespace pdv::print

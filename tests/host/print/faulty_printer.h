// Printers that misbehave, each a real listener on a loopback address of its own (port 9100).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace pdv::print::testing {

enum class printer_fault {
  never_reads,    // accepts and never reads: the socket buffers fill
  reads_slowly,   // reads `chunk` bytes every `pause`, to the end, then closes
  stops_reading,  // reads `chunk` bytes, then never again
  resets_after,   // reads `chunk` bytes, then resets the connection
  keeps_open,     // reads everything, never closes its side
  full_backlog,   // never accepts, and its accept queue is already full
  floods_status,  // reads everything and sends status bytes without pause for `pause`
};

class faulty_printer {
 public:
  faulty_printer(std::string address, printer_fault fault, std::size_t chunk = 0,
                 std::chrono::milliseconds pause = std::chrono::milliseconds(0));
  ~faulty_printer();
  faulty_printer(const faulty_printer&) = delete;
  faulty_printer& operator=(const faulty_printer&) = delete;

  const std::string& address() const { return m_address; }
  // Bytes read from the first connection so far.
  std::size_t bytes_read() const { return m_read.load(); }

 private:
  void serve();

  std::string m_address;
  printer_fault m_fault;
  std::size_t m_chunk;
  std::chrono::milliseconds m_pause;
  int m_listener = -1;
  std::vector<int> m_backlog;  // connections that fill the accept queue
  std::atomic<bool> m_stop = false;
  std::atomic<std::size_t> m_read = 0;
  std::thread m_thread;
};

}  // namespace pdv::print::testing

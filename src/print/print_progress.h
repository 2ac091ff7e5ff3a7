// Progress of the job being printed, written by the print worker and read by the page.
#pragma once

#include <cstddef>
#include <mutex>

namespace pdv::print {

struct print_progress {
  bool active = false;    // a job with progress is printing
  std::size_t sent = 0;   // pages the printer has taken
  std::size_t total = 0;  // pages of the job
};

// Safe to use from several threads.
class progress_board {
 public:
  void start(std::size_t total) { set({true, 0, total}); }
  void pages_taken(std::size_t sent) {
    std::lock_guard lock(m_mutex);
    if (m_now.active && sent > m_now.sent) m_now.sent = sent;
  }
  void end() { set({}); }
  print_progress now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
  }

 private:
  void set(print_progress value) {
    std::lock_guard lock(m_mutex);
    m_now = value;
  }

  mutable std::mutex m_mutex;
  print_progress m_now;
};

}  // namespace pdv::print

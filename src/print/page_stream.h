// A job's pages drawn and turned into printer bytes ahead of the sending, a few at a time, so
// the first page leaves as soon as it is ready and a long job holds only a few pages at once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "print/print_error.h"

namespace pdv::print {

using page_bytes_fn = std::function<result<std::vector<std::uint8_t>>(std::size_t)>;

class page_stream {
 public:
  // Makes pages `first` to `end` - 1 with `make` (called from `threads` threads at once, never
  // more than `ahead` pages beyond the one next() will answer).
  page_stream(std::size_t first, std::size_t end, page_bytes_fn make, std::size_t threads = 2,
              std::size_t ahead = 3);
  // Stops making pages and waits for the pages in hand.
  ~page_stream();
  page_stream(const page_stream&) = delete;
  page_stream& operator=(const page_stream&) = delete;

  // The bytes of the next page in order, waiting until it is made.
  result<std::vector<std::uint8_t>> next();

 private:
  void make_pages();

  page_bytes_fn m_make;
  std::size_t m_end;
  std::size_t m_ahead;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::size_t m_next_to_make;
  std::size_t m_next_to_answer;
  bool m_stopping = false;
  std::map<std::size_t, result<std::vector<std::uint8_t>>> m_made;
  std::vector<std::jthread> m_threads;
};

}  // namespace pdv::print

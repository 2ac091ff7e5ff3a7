/*
 * Worker threads claim page numbers under the mutex, make the pages outside it and leave them in
 * m_made by number, from where next() takes them in order. Both sides wait on one condition
 * variable.
 */
#include "print/page_stream.h"

#include <algorithm>

namespace pdv::print {

page_stream::page_stream(std::size_t first, std::size_t end, page_bytes_fn make,
                         std::size_t threads, std::size_t ahead)
    : m_make(std::move(make)),
      m_end(end),
      m_ahead(std::max<std::size_t>(ahead, 1)),
      m_next_to_make(first),
      m_next_to_answer(first) {
  // Pages 4 to 6 (end 6) need two threads even if three are asked for; the comparison keeps an
  // empty range from wrapping below zero.
  const std::size_t needed =
      std::min(std::max<std::size_t>(threads, 1), end > first ? end - first : 0);
  for (std::size_t t = 0; t < needed; ++t) m_threads.emplace_back([this] { make_pages(); });
}

page_stream::~page_stream() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  m_threads.clear();  // joins
}

void page_stream::make_pages() {
  for (;;) {
    std::size_t k;
    {
      std::unique_lock lock(m_mutex);
      // With m_ahead 3 and page 0 unanswered, pages 0 to 2 may start; page 3 waits until next()
      // takes page 0.
      m_changed.wait(lock, [&] {
        return m_stopping || m_next_to_make >= m_end || m_next_to_make < m_next_to_answer + m_ahead;
      });
      if (m_stopping || m_next_to_make >= m_end) return;
      k = m_next_to_make++;
    }
    auto made = m_make(k);
    {
      std::lock_guard lock(m_mutex);
      m_made.emplace(k, std::move(made));
    }
    // Waking just one waiter could pick another worker and leave next() asleep.
    m_changed.notify_all();
  }
}

result<std::vector<std::uint8_t>> page_stream::next() {
  std::unique_lock lock(m_mutex);
  if (m_next_to_answer >= m_end) return plain_error("no page left");
  m_changed.wait(lock, [&] { return m_made.contains(m_next_to_answer); });
  auto found = m_made.find(m_next_to_answer);
  auto page = std::move(found->second);
  m_made.erase(found);
  // A failed page counts as answered too.
  ++m_next_to_answer;
  lock.unlock();
  m_changed.notify_all();
  return page;
}

}  // namespace pdv::print

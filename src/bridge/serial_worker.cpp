#include "bridge/serial_worker.h"

#include <malloc.h>

#include <exception>
#include <memory>

#include "platform/main_loop.h"

namespace pdv::bridge {

serial_worker::serial_worker() : m_thread([this](std::stop_token stop) { run(stop); }) {}

serial_worker::~serial_worker() {
  m_thread.request_stop();
  if (m_thread.joinable()) m_thread.join();
}

void serial_worker::post(task_fn task) {
  {
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
  }
  m_wake.notify_one();
}

void serial_worker::run(std::stop_token stop) {
  while (true) {
    task_fn task;
    {
      std::unique_lock lock(m_mutex);
      if (!m_wake.wait(lock, stop, [this] { return !m_tasks.empty(); })) return;
      task = std::move(m_tasks.front());
      m_tasks.pop_front();
    }
    task(stop);
    if (stop.stop_requested()) return;
    // glibc keeps what a job's threads freed in their arenas for good; a day of print jobs would
    // hold each arena at its largest job. Once the queue is empty it goes back to the system.
    bool idle = false;
    {
      std::lock_guard lock(m_mutex);
      idle = m_tasks.empty();
    }
    if (idle) ::malloc_trim(0);
  }
}

void reply_from_worker(serial_worker& worker, reply_fn reply, background_fn work) {
  worker.post([reply = std::move(reply), work = std::move(work)](std::stop_token stop) {
    auto outcome = std::make_shared<result<json>>(fail("command failed"));
    try {
      *outcome = work(stop);
    } catch (const std::exception& e) {
      *outcome = fail(std::string("command failed: ") + e.what());
    } catch (...) {
    }
    if (stop.stop_requested()) return;
    platform::post_to_main_loop([reply, outcome] { reply(std::move(*outcome)); });
  });
}

}  // namespace pdv::bridge

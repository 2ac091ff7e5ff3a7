// Work that must not hold up the windows: a background thread that runs tasks one after another,
// and the bridge helper that answers a command from there on the main thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include "bridge/command_table.h"

namespace pdv::bridge {

// One background thread; tasks run in the order they were posted, never two at once.
// Not copyable. Destroying it asks the running task to stop (through its stop token), waits for
// it to return, and drops the tasks that had not started.
class serial_worker {
 public:
  using task_fn = std::function<void(std::stop_token)>;

  serial_worker();
  ~serial_worker();
  serial_worker(const serial_worker&) = delete;
  serial_worker& operator=(const serial_worker&) = delete;

  // Queues `task`; callable from any thread. A task should check its stop token between steps
  // and inside waits, so that closing the application does not wait for it.
  void post(task_fn task);

 private:
  void run(std::stop_token stop);

  std::mutex m_mutex;
  std::condition_variable_any m_wake;
  std::deque<task_fn> m_tasks;
  std::jthread m_thread;  // last: started after the queue exists, joined before it goes
};

// What a background command computes: its answer, or the error text that rejects the call.
using background_fn = std::function<result<json>(std::stop_token)>;

// Runs `work` on `worker` and delivers its outcome through `reply` on the main thread (through
// the GLib main loop), so the windows keep painting meanwhile. A task abandoned because the
// application is closing never replies; nobody is left waiting for it then.
void reply_from_worker(serial_worker& worker, reply_fn reply, background_fn work);

}  // namespace pdv::bridge

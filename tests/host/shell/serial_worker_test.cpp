// Background commands: answered on the main thread, in order, and abandoned when the worker goes.
#include <gtest/gtest.h>

#include <glib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "app/call_and_wait.h"
#include "bridge/serial_worker.h"

using pdv::json;
using namespace std::chrono_literals;

// Runs tasks on a background worker and checks which thread answers, in what order, and what
// happens when the worker is destroyed. In the first test, dispatched commands hand their work to
// the worker, and the answers come back only as the test iterates the default main context. In the
// second, tasks are posted directly and the worker's scope ends while one is still looping, so its
// stop token is what lets it finish.
TEST(serial_worker, answers_on_the_main_thread_in_the_order_asked) {
  pdv::bridge::serial_worker worker;
  pdv::bridge::command_table table;
  std::vector<int> ran;  // touched only by the worker, read after every answer
  const auto main_thread = std::this_thread::get_id();
  std::atomic<int> answered_off_main = 0;
  table.add("slow", {{"n", pdv::bridge::arg_kind::any}},
            [&](const json& args, pdv::bridge::reply_fn reply) {
              const int n = args.at("n").get<int>();
              pdv::bridge::reply_from_worker(
                  worker,
                  [&answered_off_main, main_thread, reply](pdv::result<json> outcome) {
                    if (std::this_thread::get_id() != main_thread) ++answered_off_main;
                    reply(std::move(outcome));
                  },
                  [&ran, n, main_thread](std::stop_token) -> pdv::result<json> {
                    EXPECT_NE(std::this_thread::get_id(), main_thread);
                    // Sleeps 30, 20 and 10 ms for n = 0, 1 and 2. Run side by side, the last one
                    // asked would finish first, so the order in ran shows they go one at a time.
                    std::this_thread::sleep_for(std::chrono::milliseconds(30 - 10 * n));
                    ran.push_back(n);
                    if (n == 2) return pdv::fail("refused");
                    return json(n);
                  });
            });
  // Three calls in flight at once: the later, shorter ones must not overtake the first.
  std::vector<std::optional<pdv::result<json>>> answers(3);
  for (int n = 0; n < 3; ++n)
    table.dispatch("slow", {{"n", n}}, [&answers, n](pdv::result<json> r) { answers[n] = r; });
  EXPECT_FALSE(answers[0]) << "answered before the main loop ran";
  while (!answers[0] || !answers[1] || !answers[2]) g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(answers[0]->value(), json(0));
  EXPECT_EQ(answers[1]->value(), json(1));
  EXPECT_EQ(answers[2]->error_text(), "refused");
  EXPECT_EQ(answered_off_main, 0);
}

TEST(serial_worker, closing_stops_the_running_task_and_drops_the_waiting_ones) {
  std::atomic<bool> saw_stop = false;
  std::atomic<bool> second_ran = false;
  const auto started = std::chrono::steady_clock::now();
  {
    pdv::bridge::serial_worker worker;
    worker.post([&saw_stop](std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::sleep_for(5ms);
      saw_stop = true;
    });
    worker.post([&second_ran](std::stop_token) { second_ran = true; });
    // Gives the first task time to start: one still waiting when the worker goes is dropped and
    // would never set saw_stop.
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(saw_stop);
  EXPECT_FALSE(second_ran);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

// kill -9 at random moments while a child process writes the ledger: the ledger stays readable
// and every change the child saw committed is there. Prints its figures.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>
#include <thread>

#include "ledger_fixtures.h"
#include "store/ledger/sales_ledger.h"
#include "temp_dir.h"

using pdv::store::sales_ledger;

namespace {

// Also handed to the writer as its number of changes, so a run that was not cut short prints
// exactly this many lines.
constexpr int writes = 200;
constexpr int trials = 12;

// `committed` holds the lines the writer printed, one key each. `killed` is true only when a
// signal ended the child, so a writer that finished before its kill came leaves it false.
struct child_run {
  std::vector<std::string> committed;
  bool killed = false;
};

// Runs the writer; kills it with SIGKILL after `kill_after` (never, when zero).
child_run run_writer(const std::filesystem::path& data_dir, const std::string& prefix,
                     std::chrono::microseconds kill_after) {
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(PDV_LEDGER_WRITER, PDV_LEDGER_WRITER, data_dir.c_str(), prefix.c_str(),
            std::to_string(writes).c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  child_run run;
  std::thread killer;
  // The kill comes from a second thread because this one is busy emptying the pipe; a writer
  // facing a full pipe would stall, and the kill would land on a waiting process.
  if (kill_after.count() > 0)
    killer = std::thread([pid, kill_after] {
      std::this_thread::sleep_for(kill_after);
      ::kill(pid, SIGKILL);
    });
  std::string text;
  char buffer[4096];
  // Reading ends when the last write end is closed, which the child's exit or death brings about.
  // Output written before a kill is still in the pipe and is read here.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(out[0]);
  int wait_status = 0;
  ::waitpid(pid, &wait_status, 0);
  if (killer.joinable()) killer.join();
  run.killed = WIFSIGNALED(wait_status);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) run.committed.push_back(line);
  return run;
}

TEST(ledger_kill, a_kill_at_any_moment_loses_no_committed_change) {
  temp_dir dir;
  const auto started = std::chrono::steady_clock::now();
  // An empty duration is zero, which means no kill. This run measures how long the writer takes
  // and shows that it can finish undisturbed.
  const auto whole = run_writer(dir.path(), "whole", {});
  const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  ASSERT_EQ(whole.committed.size(), static_cast<std::size_t>(writes));

  std::mt19937 random(std::random_device{}());
  // Drawn from the whole measured time, process start included, so some kills may land before the
  // first write or after the last.
  std::uniform_int_distribution<long> moment(1, duration.count());
  int killed_midway = 0;
  int unreadable = 0;
  int lost = 0;
  std::size_t committed = 0;
  for (int trial = 0; trial < trials; ++trial) {
    // The trials share one ledger, which keeps growing; a prefix of its own tells each trial's
    // keys from those of earlier ones.
    const auto prefix = "t" + std::to_string(trial);
    const auto run = run_writer(dir.path(), prefix, std::chrono::microseconds(moment(random)));
    if (run.killed && run.committed.size() < static_cast<std::size_t>(writes)) ++killed_midway;
    committed += run.committed.size();
    sales_ledger ledger(dir.path());
    // A report of recovery means the file had to be rebuilt. That counts as a failure even if
    // every row was brought over.
    if (!ledger.status("caixa")["recovered"].is_null()) ++unreadable;
    for (const auto& key : run.committed) {
      const auto entry = ledger.entry("caixa", key);
      // A change counts as kept only if both its row and the lookup by its "-b" code answer, so a
      // half-written change is noticed.
      if (!entry || entry.value().is_null() || ledger.find("caixa", key + "-b").value().is_null())
        ++lost;
    }
  }
  std::printf(
      "kill -9 during %d ledger writes (one child, %lld ms whole): %d trials, %d killed midway, "
      "%zu changes committed; unreadable ledgers %d, committed changes lost %d\n",
      writes, static_cast<long long>(duration.count() / 1000), trials, killed_midway, committed,
      unreadable, lost);
  EXPECT_EQ(unreadable, 0);
  EXPECT_EQ(lost, 0);
  // Without this, a run whose kills all came too late would pass without having tested anything.
  EXPECT_GT(killed_midway, 0) << "no kill landed midway: the moments are wrong";
}

}  // namespace

// What another process may leave where the terminal keeps its files: a FIFO in a file's place is
// set aside and never waited on; a folder of another user's, or one that others may write, is
// refused at start with a text naming it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "build_config.h"
#include "process.h"
#include "store/window_state.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// `pdv invoke`, killed after 10 s (status 124) if it waits on something.
process_outcome invoke_bounded(const std::vector<std::string>& args,
                               const std::vector<std::string>& env) {
  std::vector<std::string> argv = {"timeout", "10", PDV_EXECUTABLE, "invoke"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv, env);
}

// Files beside `file` that an unusable one was moved to.
std::vector<fs::path> kept_aside(const fs::path& file) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().starts_with(file.filename().string() + ".invalid-"))
      found.push_back(entry.path());
  return found;
}

TEST(planted_files, a_fifo_at_a_settings_or_ledger_file_is_set_aside_never_waited_on) {
  struct test_case {
    const char* name;
    fs::path file;  // inside the data folder
    std::vector<std::string> args;
    std::string out;
  };
  const test_case cases[] = {
      {"settings", ".state.dat", {"store_get", R"({"path":".state.dat","key":"k"})"}, "null\n"},
      {"ledger",
       "ledger.sqlite3",
       {"ledger_day", R"({"account":"caixa","from":0,"to":1})"},
       "{\"entries\":[],\"totals\":[]}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    const fs::path data = dir.path() / pdv::build::bundle_id;
    const fs::path file = data / c.file;
    fs::create_directories(file.parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    const auto ran = invoke_bounded(c.args, {"XDG_DATA_HOME=" + dir.path().string()});
    EXPECT_EQ(ran.exit_status, 0) << ran.err;
    EXPECT_EQ(ran.out, c.out);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_NE(ran.err.find("not a regular file"), std::string::npos) << ran.err;
    const auto aside = kept_aside(file);
    ASSERT_EQ(aside.size(), 1u);
    struct stat info {};
    ASSERT_EQ(::lstat(aside.front().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
  }
}

TEST(planted_files, a_fifo_at_the_window_state_file_is_set_aside) {
  temp_dir dir;
  const fs::path file = dir.path() / ".window-state";
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  pdv::store::window_state_store states;
  auto loaded = std::async(std::launch::async, [&] { states.load(file); });
  ASSERT_EQ(loaded.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(states.find("main"), nullptr);
  EXPECT_EQ(kept_aside(file).size(), 1u);
}

TEST(planted_files, a_folder_of_another_user_or_open_to_others_is_refused_at_start) {
  struct test_case {
    const char* variable;  // the XDG folder the planted folder sits in
    uid_t owner;
    mode_t mode;
    bool refused;
  };
  const uid_t me = ::geteuid();
  const test_case cases[] = {
      {"XDG_DATA_HOME", me + 4242, 0777, true},
      {"XDG_DATA_HOME", me + 4242, 0700, true},
      {"XDG_STATE_HOME", me + 4242, 0755, true},
      {"XDG_CACHE_HOME", me + 4242, 0777, true},
      // The operator's own folder, left open by an older terminal, is tightened and used.
      {"XDG_DATA_HOME", me, 0777, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + " mode " + std::to_string(c.mode));
    temp_dir dir;
    const fs::path planted = dir.path() / c.variable / pdv::build::bundle_id;
    fs::create_directories(planted);
    ASSERT_EQ(::chown(planted.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(planted.c_str(), c.mode), 0);
    std::vector<std::string> env;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
      env.push_back(std::string(variable) + "=" + (dir.path() / variable).string());
    const auto ran =
        invoke_bounded({"store_set", R"({"path":".state.dat","key":"k","value":1})"}, env);
    if (c.refused) {
      EXPECT_EQ(ran.exit_status, 1);
      EXPECT_NE(ran.err.find("A pasta " + planted.string() + " não pertence a este usuário"),
                std::string::npos)
          << ran.err;
      EXPECT_TRUE(fs::is_empty(planted)) << "nothing is written there";
    } else {
      EXPECT_EQ(ran.exit_status, 0) << ran.err;
      struct stat info {};
      ASSERT_EQ(::stat(planted.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, 0700u);
    }
  }
}

}  // namespace

// The settings files: loading rules, memory-only set/delete, the exit save, failed and killed
// saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/call_and_wait.h"
#include "app/headless_windows.h"
#include "app/host.h"
#include "store/settings_store.h"
#include "temp_dir.h"

using pdv::json;

namespace {

struct load_case {
  const char* note;
  const char* content;  // nullptr: no file
  json expected_a;
};

TEST(settings_store, loading) {
  const load_case cases[] = {
      {"missing file", nullptr, nullptr},
      {"an array", "[]", nullptr},
      {"not JSON", "{\"a\":", nullptr},
      {"a scalar", "7", nullptr},
      {"an object", R"({"a":{"b":[1,true,"c"]},"z":1})", {{"b", {1, true, "c"}}}},
  };
  for (const auto& c : cases) {
    temp_dir dir;
    const auto file = dir.path() / ".state.dat";
    if (c.content) write_text(file, c.content);
    pdv::store::settings_stores stores(dir.path());
    auto store = stores.open(".state.dat");
    ASSERT_TRUE(store) << c.note;
    EXPECT_EQ(store.value()->get("a"), c.expected_a) << c.note;
    if (!c.content) EXPECT_FALSE(std::filesystem::exists(file)) << c.note;

    // The next save replaces whatever could not be read.
    store.value()->set("k", "v");
    ASSERT_TRUE(store.value()->save()) << c.note;
    json saved = json::parse(read_text(file));
    EXPECT_EQ(saved["k"], "v") << c.note;
    EXPECT_EQ(saved.contains("a"), !c.expected_a.is_null()) << c.note;
  }
}

TEST(settings_store, refuses_names_outside_the_data_directory) {
  temp_dir dir;
  pdv::store::settings_stores stores(dir.path() / "data");
  for (const char* name : {"", ".", "..", "../.state.dat", "a/b", "/etc/passwd", ".window-state"}) {
    EXPECT_FALSE(stores.open(name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data"));
}

TEST(settings_store, set_and_delete_stay_in_memory_until_the_exit_save) {
  temp_dir dir;
  const auto file = dir.path() / "app" / ".state.dat";
  write_text(file, R"({"keep":1,"drop":2})");
  pdv::app::headless_windows windows;
  pdv::app::host host(dir.path() / "app", windows);
  const auto& commands = host.commands();
  auto call = [&](const char* name, json args) {
    return pdv::app::call_and_wait(commands, name, args);
  };

  EXPECT_TRUE(call("store_set", {{"path", ".state.dat"}, {"key", "new"}, {"value", {1, 2}}}));
  EXPECT_TRUE(call("store_delete", {{"path", ".state.dat"}, {"key", "drop"}}));
  EXPECT_EQ(call("store_get", {{"path", ".state.dat"}, {"key", "new"}}).value(), json({1, 2}));
  EXPECT_EQ(call("store_get", {{"path", ".state.dat"}, {"key", "drop"}}).value(), nullptr);
  EXPECT_EQ(read_text(file), R"({"keep":1,"drop":2})");

  host.save_settings();
  EXPECT_EQ(json::parse(read_text(file)), json::parse(R"({"keep":1,"new":[1,2]})"));
}

TEST(settings_store, a_failed_save_rejects_and_keeps_memory_and_file) {
  temp_dir dir;
  // A directory where the file should be: the rename over it fails.
  std::filesystem::create_directories(dir.path() / ".state.dat");
  pdv::app::headless_windows windows;
  pdv::app::host host(dir.path(), windows);
  auto call = [&](const char* name, json args) {
    return pdv::app::call_and_wait(host.commands(), name, args);
  };
  ASSERT_TRUE(call("store_set", {{"path", ".state.dat"}, {"key", "k"}, {"value", "v"}}));
  auto saved = call("store_save", {{"path", ".state.dat"}});
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error_text().find(".state.dat"), std::string::npos) << saved.error_text();
  EXPECT_EQ(call("store_get", {{"path", ".state.dat"}, {"key", "k"}}).value(), "v");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / ".state.dat"));
  // No temporary files left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(settings_store, killed_during_saves_leaves_a_whole_file) {
  const std::string blob(256 * 1024, 'x');  // large enough for a kill to land mid-write
  for (int delay_ms : {5, 20, 60}) {
    temp_dir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      pdv::store::settings_store store(dir.path() / ".state.dat", ".state.dat");
      for (int i = 0;; ++i) {
        store.set("n", i);
        store.set("blob", blob + std::to_string(i));
        if (!store.save()) _exit(3);
      }
    }
    usleep(delay_ms * 1000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving loop stopped on its own";

    const auto file = dir.path() / ".state.dat";
    if (!std::filesystem::exists(file)) continue;  // killed before the first save finished
    json state = json::parse(read_text(file), nullptr, false);
    ASSERT_TRUE(state.is_object()) << "after " << delay_ms << " ms";
    EXPECT_EQ(state["blob"], blob + std::to_string(state["n"].get<int>()));
  }
}

}  // namespace

// The settings files: loading rules, memory-only set/delete, the exit save, failed and killed
// saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/call_and_wait.h"
#include "app/headless_windows.h"
#include "app/host.h"
#include "process.h"
#include "store/settings_store.h"
#include "temp_dir.h"

using pdv::json;

namespace {

// Exercises the settings store at three levels: store objects directly, commands dispatched
// through a host with headless windows, and the built executable run as a child process. Tests
// prepare files in temporary directories, act, then compare the store's answers with what is left
// on disk, since the two may differ until a save. Where concurrency or sudden death matters, real
// processes are forked and steered with pipes and signals. The later tests feed input the store
// has to turn down or set aside: unreadable files, non-objects, stale temporaries, overlong names
// and deep nesting.
struct load_case {
  const char* note;
  const char* content;  // nullptr: no file
  json expected_a;
};

TEST(settings_store, loading) {
  // A null expected_a stands for JSON null, which is what get() answers for a key that is not
  // there. The first four rows therefore all expect a store that opens empty.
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
    // Unusable content is not an open error: a store comes back for each row. ASSERT, because
    // value() below needs one.
    ASSERT_TRUE(store) << c.note;
    EXPECT_EQ(store.value()->get("a"), c.expected_a) << c.note;
    // Opening alone must not create the file; the first save does.
    if (!c.content) EXPECT_FALSE(std::filesystem::exists(file)) << c.note;

    // The next save replaces whatever could not be read.
    store.value()->set("k", "v");
    ASSERT_TRUE(store.value()->save()) << c.note;
    json saved = json::parse(read_text(file));
    EXPECT_EQ(saved["k"], "v") << c.note;
    // True for the object row, where the loaded key survives next to the new "k"; false for the
    // others, whose saved file starts from nothing.
    EXPECT_EQ(saved.contains("a"), !c.expected_a.is_null()) << c.note;
  }
}

TEST(settings_store, refuses_names_outside_the_data_directory) {
  temp_dir dir;
  // The "data" directory does not exist yet, so the check at the end shows that refused names
  // leave nothing on disk, not even the directory.
  pdv::store::settings_stores stores(dir.path() / "data");
  // The last name would stay inside the directory and is refused all the same: the terminal keeps
  // its window records in a file of that name.
  for (const char* name : {"", ".", "..", "../.state.dat", "a/b", "/etc/passwd", ".window-state"}) {
    EXPECT_FALSE(stores.open(name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data"));
}

TEST(settings_store, set_and_delete_stay_in_memory_until_the_exit_save) {
  temp_dir dir;
  const auto file = dir.path() / "app" / ".state.dat";
  // Written before the host exists, so the commands below work on a store loaded from it.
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
  // A deleted key reads as null, the same as one that was never set.
  EXPECT_EQ(call("store_get", {{"path", ".state.dat"}, {"key", "drop"}}).value(), nullptr);
  // Compared as raw text: even a rewrite with the same values but other spacing or key order would
  // show.
  EXPECT_EQ(read_text(file), R"({"keep":1,"drop":2})");

  host.save_settings();
  // Parsed before comparing, as the layout of the saved text does not matter here. "keep" was
  // touched by no command and must still be carried over from the load.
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
  // Setting works although the path is a directory, since nothing is written until the save.
  ASSERT_TRUE(call("store_set", {{"path", ".state.dat"}, {"key", "k"}, {"value", "v"}}));
  auto saved = call("store_save", {{"path", ".state.dat"}});
  ASSERT_FALSE(saved);
  // The text has to name the store, so that the reader of the error knows which file failed.
  EXPECT_NE(saved.error_text().find(".state.dat"), std::string::npos) << saved.error_text();
  EXPECT_EQ(call("store_get", {{"path", ".state.dat"}, {"key", "k"}}).value(), "v");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / ".state.dat"));
  // No temporary files left behind (the lock file stays: it is reused by every save; the sales
  // ledger is the host's own).
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename() != ".state.dat.lock" &&
        !entry.path().filename().string().starts_with("ledger.sqlite3"))
      left.push_back(entry.path().filename());
  // The directory itself is the one entry expected: a temporary file written before the failed
  // rename must have been removed again.
  EXPECT_EQ(left, std::vector<std::string>{".state.dat"});
}

// Two processes with the same settings file (the terminal and `pdv invoke`), each setting and
// saving keys of its own, both loaded before either saved: every key of both is in the file at
// the end.
TEST(settings_store, two_writer_processes_lose_none_of_each_others_keys) {
  temp_dir dir;
  const auto file = dir.path() / ".state.dat";
  write_text(file, R"({"shared":"before"})");
  constexpr int keys_each = 150;
  int loaded[2], go[2];  // children → test: "loaded"; test → children: "save now"
  ASSERT_EQ(pipe(loaded), 0);
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> writers;
  for (const std::string prefix : {"a", "b"}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The store is built before the byte goes out on `loaded`, so each child starts from a file
      // holding only "shared" and knows none of the other's keys.
      pdv::store::settings_store store(file, ".state.dat");
      char byte = 0;
      // Blocks until the parent has heard from both children. Status 4 means the pipes failed, 3
      // below a failed save. _exit leaves without unwinding into the test, so the parent alone
      // runs the destructors and reports results.
      if (write(loaded[1], "x", 1) != 1 || read(go[0], &byte, 1) != 1) _exit(4);
      for (int i = 0; i < keys_each; ++i) {
        store.set(prefix + std::to_string(i), i);
        // Saving after each key gives 150 saves per writer, 300 in all and interleaved. A save
        // that wrote just its own memory would drop whatever the other had added meanwhile.
        if (!store.save()) _exit(3);
      }
      _exit(0);
    }
    writers.push_back(child);
  }
  char bytes[2];
  // One read may return one byte or both, so the loop counts bytes rather than reads.
  for (int got = 0; got < 2;) {
    const ssize_t n = read(loaded[0], bytes, 2 - got);
    ASSERT_GT(n, 0);
    got += static_cast<int>(n);
  }
  // Two bytes, one for each child: each reads a single byte and starts saving.
  ASSERT_EQ(write(go[1], "xx", 2), 2);
  for (pid_t writer : writers) {
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
  }
  for (int fd : {loaded[0], loaded[1], go[0], go[1]}) close(fd);

  const json saved = json::parse(read_text(file));
  EXPECT_EQ(saved["shared"], "before");
  // Gathered into a list so that a failure gives one line with a count and an example instead of
  // up to 300 lines.
  std::vector<std::string> missing;
  for (const char* prefix : {"a", "b"})
    for (int i = 0; i < keys_each; ++i)
      if (!saved.contains(prefix + std::to_string(i)))
        missing.push_back(prefix + std::to_string(i));
  // The message is evaluated only when the check fails, so front() is not reached on an empty
  // list.
  EXPECT_TRUE(missing.empty()) << missing.size() << " keys lost, such as " << missing.front();

  // A store's own save brings in what the other process saved.
  pdv::store::settings_store late(file, ".state.dat");
  pdv::store::settings_store early(file, ".state.dat");
  late.set("late", true);
  ASSERT_TRUE(late.save());
  early.set("early", true);
  ASSERT_TRUE(early.save());
  // `early` was built before `late` saved and never set this key itself, so the value can only
  // have come from the file during early's own save.
  EXPECT_EQ(early.get("late"), true);
}

TEST(settings_store, killed_during_saves_leaves_a_whole_file) {
  const std::string blob(256 * 1024, 'x');  // large enough for a kill to land mid-write
  // Several delays, so that the kill lands at different points of the saving loop.
  for (int delay_ms : {5, 20, 60}) {
    temp_dir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      pdv::store::settings_store store(dir.path() / ".state.dat", ".state.dat");
      // Has no end of its own: the child leaves by the parent's SIGKILL or, if a save fails, with
      // status 3, which the WIFSIGNALED check below reports.
      for (int i = 0;; ++i) {
        store.set("n", i);
        // The blob ends in the same number as "n", tying the two keys to one save.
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
    // With exceptions off, a truncated file parses to a discarded value, which is not an object
    // and fails the next check instead of throwing.
    json state = json::parse(read_text(file), nullptr, false);
    ASSERT_TRUE(state.is_object()) << "after " << delay_ms << " ms";
    // With n at 12, the blob must be 262144 times 'x' followed by "12"; any other ending would
    // mean a file mixed from two saves.
    EXPECT_EQ(state["blob"], blob + std::to_string(state["n"].get<int>()));
  }
}

}  // namespace

namespace {

// Runs `pdv invoke` with `data_home` as XDG_DATA_HOME; as root, under the unprivileged user
// owning `data_home`, so that file permissions apply.
process_outcome invoke_as_owner(const std::filesystem::path& data_home,
                                const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  // Root passes over file permission bits, so the tree is handed to user 65534 and the program is
  // started under that user with setpriv.
  if (geteuid() == 0) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data_home))
      EXPECT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
    // The parent directory changes owner too: without search permission on it, the dropped user
    // could not reach data_home.
    EXPECT_EQ(::chown(data_home.parent_path().c_str(), 65534, 65534), 0);
    EXPECT_EQ(::chown(data_home.c_str(), 65534, 65534), 0);
    argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  argv.push_back(PDV_EXECUTABLE);
  argv.push_back("invoke");
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv, {"XDG_DATA_HOME=" + data_home.string(), "HOME=" + data_home.string()});
}

TEST(settings_store, a_file_that_cannot_be_read_is_never_overwritten) {
  temp_dir dir;
  const auto data_home = dir.path() / "home";
  const auto file = data_home / "br.com.bilhera.pdv" / ".state.dat";
  const std::string kept = R"({"@STORAGE_KEY_SESSION":"do not lose me"})";
  write_text(file, kept);
  // Only the file loses its permissions. Its folder stays writable, so a rename could still
  // replace it: the store itself has to hold back.
  std::filesystem::permissions(file, std::filesystem::perms::none);

  // A plain read, whose exit save used to write "{}" over the file; then an explicit save.
  const auto got = invoke_as_owner(data_home, {"store_get", R"({"path":".state.dat","key":"k"})"});
  // Reading goes on with an empty store, answering null and status 0, and the load failure is told
  // on stderr. The explicit save below must fail instead.
  EXPECT_EQ(got.exit_status, 0) << got.err;
  EXPECT_EQ(got.out, "null\n");
  EXPECT_NE(got.err.find("Failed to load store .state.dat"), std::string::npos) << got.err;
  const auto saved = invoke_as_owner(data_home, {"store_save", R"({"path":".state.dat"})"});
  EXPECT_EQ(saved.exit_status, 1);
  EXPECT_NE(saved.err.find("could not be read"), std::string::npos) << saved.err;

  // The test may not run as root, so the owner's read permission is needed again before comparing.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  EXPECT_EQ(read_text(file), kept);
}

TEST(settings_store, a_file_that_is_not_an_object_is_kept_aside) {
  // Cut-off JSON, valid JSON that is not an object, and an empty file.
  for (const char* content : {"{\"a\":", "[1,2]", ""}) {
    temp_dir dir;
    const auto file = dir.path() / ".state.dat";
    write_text(file, content);
    {
      pdv::store::settings_stores stores(dir.path());
      ASSERT_TRUE(stores.open(".state.dat")) << content;
      // Nothing was set, yet the save still replaces the unusable content with an empty object.
      stores.save_all();
    }
    EXPECT_EQ(read_text(file), "{}") << content;
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const auto name = entry.path().filename().string();
      // The rest of the name is left open, so files are matched by prefix and compared by content:
      // exactly one copy, byte for byte.
      if (name.starts_with(".state.dat.invalid-")) aside.push_back(read_text(entry.path()));
    }
    // An empty file holds nothing worth keeping.
    if (*content) {
      EXPECT_EQ(aside, std::vector<std::string>{content});
    } else {
      EXPECT_TRUE(aside.empty());
    }
  }
}

TEST(settings_store, leftovers_of_interrupted_saves_go_at_start) {
  temp_dir dir;
  // Temporary names are a dot, the store's name, a dot and six characters. "notmine" has seven, so
  // that file does not match.
  const auto old_leftover = dir.path() / "..state.dat.a1B2c3";
  const auto fresh_leftover = dir.path() / "..state.dat.Z9y8X7";  // maybe another run's save
  const auto unrelated = dir.path() / "..state.dat.notmine";
  for (const auto& path : {old_leftover, fresh_leftover, unrelated}) write_text(path, "{");
  const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(old_leftover, an_hour_ago);
  // Aged like the leftover, so that its name alone is what keeps it.
  std::filesystem::last_write_time(unrelated, an_hour_ago);

  pdv::store::settings_stores stores(dir.path());
  ASSERT_TRUE(stores.open(".state.dat"));
  EXPECT_FALSE(std::filesystem::exists(old_leftover));
  EXPECT_TRUE(std::filesystem::exists(fresh_leftover));
  EXPECT_TRUE(std::filesystem::exists(unrelated));
}

TEST(settings_store, refuses_names_the_file_system_cannot_hold) {
  temp_dir dir;
  pdv::app::headless_windows windows;
  pdv::app::host host(dir.path(), windows);
  // A save's temporary name adds 8 characters to the store's: 247 + 8 = 255, the usual Linux limit
  // for a file name, while 248 + 8 = 256 is over. So 255 is refused too, though the final name
  // alone would fit.
  for (std::size_t length : {247u, 248u, 255u, 300u}) {
    const std::string name(length, 'n');
    auto set = pdv::app::call_and_wait(host.commands(), "store_set",
                                       {{"path", name}, {"key", "k"}, {"value", 1}});
    // The refusal comes at the first set, before there are values in memory that could never be
    // saved.
    EXPECT_EQ(set.ok(), length <= 247) << length;
    if (set) {
      EXPECT_TRUE(pdv::app::call_and_wait(host.commands(), "store_save", {{"path", name}}));
      EXPECT_TRUE(std::filesystem::exists(dir.path() / name));
    }
  }
}

TEST(settings_store, deep_json_is_refused_at_every_door) {
  temp_dir dir;
  // About 95 KB: a single program argument may hold up to 128 KB.
  const std::string deep = std::string(48000, '[') + std::string(48000, ']');
  // `pdv invoke` arguments.
  const auto ran = run_process({PDV_EXECUTABLE, "invoke", "store_set",
                                R"({"path":".state.dat","key":"k","value":)" + deep + "}"},
                               {"XDG_DATA_HOME=" + dir.path().string()});
  EXPECT_EQ(ran.exit_status, 2);
  EXPECT_NE(ran.err.find("nested deeper than 256 levels"), std::string::npos) << ran.err;
  // A settings file: kept aside like any other file the store cannot use.
  const auto file = dir.path() / "br.com.bilhera.pdv" / ".state.dat";
  write_text(file, deep);
  const auto got =
      run_process({PDV_EXECUTABLE, "invoke", "store_get", R"({"path":".state.dat","key":"k"})"},
                  {"XDG_DATA_HOME=" + dir.path().string()});
  EXPECT_EQ(got.exit_status, 0) << got.err;
  // The read answered normally, and the save at exit then put an empty object in place of the
  // nested array.
  EXPECT_EQ(read_text(file), "{}");
  // Print payloads answer a text (never a crash), through the real dispatch.
  for (const char* command : {"print", "print_test"}) {
    // Here the brackets travel inside a JSON string, so the arguments themselves are only one
    // level deep and pass the check that stopped store_set. The depth is met when the print
    // command parses its payload.
    const auto printed =
        run_process({PDV_EXECUTABLE, "invoke", command, json{{"payload", deep}}.dump()},
                    {"XDG_DATA_HOME=" + dir.path().string()});
    EXPECT_EQ(printed.exit_status, 0) << command << printed.err;
    EXPECT_NE(printed.out.find("mais de 256 níveis"), std::string::npos) << printed.out;
  }
}

}  // namespace

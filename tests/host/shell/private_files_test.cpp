// The terminal's files are the operator's alone: what it writes is 0600 in 0700 folders, whatever
// the umask, and what an older terminal left readable is tightened at start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "app/call_and_wait.h"
#include "app/headless_windows.h"
#include "app/host.h"
#include "build_config.h"
#include "store/atomic_file.h"
#include "store/private_files.h"
#include "temp_dir.h"

using pdv::json;

namespace {

// Uses lstat, so a symbolic link gives its own mode and not that of its target. The mask 07777
// drops the file type bits and keeps the rest. A path that cannot be read gives 01000, which
// equals none of the modes these tests expect, so a missing file fails the comparison instead of
// passing by chance.
unsigned mode_of(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 01000;
}

// Every folder under `root` is 0700 and every file 0600.
void expect_private(const std::filesystem::path& root) {
  EXPECT_EQ(mode_of(root), 0700u) << root;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // chmod works on a link's target, so a link has no private mode of its own to check. The
    // iterator does not descend into linked folders by default, so what they point at stays out of
    // this check too.
    if (entry.is_symlink()) continue;
    EXPECT_EQ(mode_of(entry.path()), entry.is_directory() ? 0700u : 0600u) << entry.path();
  }
}

// Runs with the loosest umask, as a desktop session may give.
class open_umask {
 public:
  // umask returns the mask it replaces, which the destructor puts back: the mask belongs to the
  // whole process and would otherwise carry over into later tests. With a mask of 0 a file created
  // as 0666 stays 0666, so a 0600 result has to come from the code under test.
  open_umask() : m_saved(::umask(0)) {}
  ~open_umask() { ::umask(m_saved); }

 private:
  mode_t m_saved;
};

}  // namespace

// Drives a real host through its commands, so that the store, the ledger, the log and the window
// state are each written at least once. The modes are read after the inner block has destroyed the
// host, which also covers what it writes while closing.
TEST(private_files, what_the_terminal_writes_is_0600_in_0700_folders) {
  temp_dir dir;
  open_umask loose;
  {
    pdv::app::headless_windows windows;
    pdv::app::host host(dir.path() / "data", windows, dir.path() / "state" / "logs");
    const auto call = [&host](const char* name, const json& args) {
      return pdv::app::call_and_wait(host.commands(), name, args);
    };
    ASSERT_TRUE(call("store_set", {{"path", ".state.dat"}, {"key", "k"}, {"value", "v"}}));
    ASSERT_TRUE(call("store_save", {{"path", ".state.dat"}}));
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    ASSERT_TRUE(call("ledger_record", {{"account", "caixa"},
                                       {"entry",
                                        {{"key", "k-1"},
                                         {"id", 1},
                                         {"numero", "P1"},
                                         {"module", "ticket"},
                                         {"time", now},
                                         {"total", 10.0},
                                         {"paymentMethod", "Dinheiro"},
                                         {"status", "paid"},
                                         {"printedAt", nullptr},
                                         {"reprints", 0}}}}));
    ASSERT_TRUE(call("write_log", {{"message", "ok"}}));
    ASSERT_TRUE(host.window_state().save(host.window_state_file()));
  }
  // Walks whole trees, so a file that a later change adds under either folder is checked without
  // being named here.
  expect_private(dir.path() / "data");
  expect_private(dir.path() / "state");
  EXPECT_EQ(mode_of(dir.path() / "data" / ".state.dat"), 0600u);
  // SQLite may remove the -wal and -shm files when the last connection closes, so each one is
  // checked if it is still there.
  for (const char* ledger : {"ledger.sqlite3", "ledger.sqlite3-wal", "ledger.sqlite3-shm"})
    if (std::filesystem::exists(dir.path() / "data" / ledger))
      EXPECT_EQ(mode_of(dir.path() / "data" / ledger), 0600u) << ledger;
}

// Builds loose trees under three roots, tightens them, and then checks both sides: what lies
// inside the roots changed, and what the links point to did not.
TEST(private_files, existing_files_are_tightened_at_start_and_links_are_not_followed) {
  temp_dir dir;
  open_umask loose;
  const auto outside = dir.path() / "elsewhere";
  write_text(outside / "someone-elses.txt", "x");
  // 0644 and 0755 differ from the private 0600 and 0700, so a chmod that went through a link would
  // show in the checks at the end.
  std::filesystem::permissions(outside / "someone-elses.txt", std::filesystem::perms(0644));
  std::filesystem::permissions(outside, std::filesystem::perms(0755));
  const auto roots = {dir.path() / "data" / pdv::build::bundle_id,
                      dir.path() / "state" / pdv::build::bundle_id,
                      dir.path() / "cache" / pdv::build::bundle_id};
  for (const auto& root : roots) {
    write_text(root / ".state.dat", "{}");
    write_text(root / "sales-journal" / "caixa.json", "[]");
    write_text(root / "webview" / "deep" / "er" / "file", "x");
    std::filesystem::permissions(root / ".state.dat", std::filesystem::perms(0666));
    std::filesystem::permissions(root / "webview" / "deep", std::filesystem::perms(0777));
    std::filesystem::permissions(root, std::filesystem::perms(0755));
    // The two links test different mistakes: the folder link catches a walk that descends into it,
    // the file link catches a chmod applied to its target.
    std::filesystem::create_symlink(outside, root / "link-to-folder");
    std::filesystem::create_symlink(outside / "someone-elses.txt", root / "link-to-file");
  }
  ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (dir.path() / "cache").c_str(), 1);
  // Takes no path: the roots come from the XDG variables set just above, each with the bundle id
  // below it. They are unset right after, so later tests do not look into this temporary folder.
  pdv::store::tighten_private_folders();
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_STATE_HOME");
  ::unsetenv("XDG_CACHE_HOME");

  for (const auto& root : roots) expect_private(root);
  EXPECT_EQ(mode_of(outside), 0755u);
  EXPECT_EQ(mode_of(outside / "someone-elses.txt"), 0644u);
  // The folders above the terminal's own are not its to change.
  EXPECT_EQ(mode_of(dir.path() / "data"), 0777u);
}

// On a first start there may be no folder yet. Tightening must then neither throw nor create one.
TEST(private_files, a_missing_folder_is_nothing_to_do) {
  temp_dir dir;
  pdv::store::tighten_private_tree(dir.path() / "missing");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

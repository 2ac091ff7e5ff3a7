// What an update leaves beside the executable: nothing once it is done or has failed, a
// leftover of an interrupted one is removed at the next start, and the installed file keeps the
// permissions it had.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "update_setup.h"
#include "updater/replace_file.h"

namespace {

std::filesystem::path leftover(const install_setup& setup, const std::string& suffix) {
  return setup.executable.parent_path() / (".pdv.update-" + suffix);
}

void make_old(const std::filesystem::path& file) {
  std::filesystem::last_write_time(
      file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
}

}  // namespace

TEST(interrupted_update, leftovers_beside_the_executable_are_removed_at_start) {
  install_setup setup;
  const auto stale = leftover(setup, "a1B2c3");
  const auto young = leftover(setup, "d4E5f6");   // a replacement that has just begun
  const auto in_use = leftover(setup, "g7H8i9");  // held by a terminal downloading into it
  const auto link = leftover(setup, "j0K1l2");
  const auto other_name = setup.executable.parent_path() / ".pdv.update-notes.txt";
  const auto victim = setup.dir.path() / "victim";
  for (const auto& file : {stale, young, in_use, other_name, victim}) write_text(file, "x");
  std::filesystem::create_symlink(victim, link);
  for (const auto& file : {stale, in_use, other_name, victim}) make_old(file);
  const int holder = ::open(in_use.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);

  local_http endpoint({});
  pdv::updater::updater updates(setup.config(endpoint));
  updates.remove_leftovers();

  EXPECT_FALSE(std::filesystem::exists(stale));
  for (const auto& kept : {young, in_use, other_name, victim, setup.executable})
    EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  ::close(holder);

  // A packaged terminal never replaces itself and so has nothing of the kind to clear.
  make_old(young);
  auto packaged = setup.config(endpoint);
  packaged.packaged = true;
  pdv::updater::updater(packaged).remove_leftovers();
  EXPECT_TRUE(std::filesystem::exists(young));
}

TEST(interrupted_update, the_installed_executable_keeps_its_permissions) {
  const auto payload = read_text(fixtures / "payload.bin");
  for (const unsigned mode : {0750u, 0755u, 0700u}) {
    SCOPED_TRACE(mode);
    install_setup setup;
    std::filesystem::permissions(setup.executable, std::filesystem::perms(mode));
    local_http files({{"/pdv", {200, payload}}});
    local_http endpoint({{check_path, {200, manifest("0.0.2", files.base() + "/pdv",
                                                     read_text(fixtures / "payload.bin.minisig"))}}});
    pdv::updater::updater updates(setup.config(endpoint));
    ASSERT_TRUE(updates.check().value().available);
    auto installed = updates.install();
    ASSERT_TRUE(installed) << installed.error_text();
    EXPECT_EQ(read_text(setup.executable), payload);
    struct stat info {};
    ASSERT_EQ(::stat(setup.executable.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    // Nothing but the executable is left in its folder.
    std::size_t files_beside = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(setup.executable.parent_path()))
      ++files_beside;
    EXPECT_EQ(files_beside, 1u);
  }
}

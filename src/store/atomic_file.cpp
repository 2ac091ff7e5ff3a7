/*
 * Replaces whole files by writing a temporary one, syncing it, renaming it over the target and
 * syncing the folder, in that order. The other functions serve the same files: clearing temporary
 * files left by interrupted writes, setting an unusable file aside and creating private folders.
 * Failures carry the operating system's text for the error code.
 */
#include "store/atomic_file.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

namespace pdv::store {

namespace {

// The code is a parameter because cleanup calls made before the message is built may change errno.
error os_error(std::string_view what, const std::filesystem::path& path, int code) {
  return fail(std::string(what) + " " + path.string() + ": " + g_strerror(code));
}

// A write may take only part of the bytes: if 4,096 of 10,000 are taken, the next round sends the
// remaining 5,904. An interrupted call is simply repeated.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a failure here loses nothing already written.
void sync_directory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// ".<name>." followed by the six letters or digits mkstemp puts in place of XXXXXX.
bool is_temp_file_of(const std::string& candidate, const std::string& name) {
  const std::string prefix = "." + name + ".";
  // For "a.json" the prefix ".a.json." has 8 characters, so only 14-character names can match:
  // ".a.json.Ab12Cd" does, ".a.json.lock" does not.
  if (candidate.size() != prefix.size() + 6 || candidate.compare(0, prefix.size(), prefix) != 0)
    return false;
  return std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                     candidate.end(), [](char c) { return g_ascii_isalnum(c); });
}

}  // namespace

void remove_leftover_temp_files(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code error;
  for (std::filesystem::directory_iterator it(file.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    if (!is_temp_file_of(it->path().filename().string(), name)) continue;
    // Separate from `error`, which ends the loop: a file that vanishes during the walk is skipped
    // and the rest are still visited.
    std::error_code ignored;
    if (!it->is_regular_file(ignored) || ignored) continue;
    const auto written = it->last_write_time(ignored);
    if (ignored || now - written < std::chrono::minutes(1)) continue;
    std::filesystem::remove(it->path(), ignored);
  }
}

status write_file_atomically(const std::filesystem::path& file, std::string_view bytes) {
  // Placed in the target's own folder because a rename cannot cross file systems.
  std::string temp = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
  // The store's files are the operator's alone (and become so when an older one is replaced).
  const int fd = g_mkstemp_full(temp.data(), O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return os_error("failed to create a file beside", file, errno);

  int code = 0;
  // Synced before the rename; otherwise a crash could leave the final name on a file whose data
  // never reached the disk.
  if (!write_all(fd, bytes) || ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(temp.c_str(), file.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(temp.c_str());
    return os_error("failed to write", file, code);
  }
  sync_directory(file.parent_path());
  return ok();
}

std::filesystem::path keep_file_aside(const std::filesystem::path& file) {
  gchar* stamp = nullptr;
  if (GDateTime* now = g_date_time_new_now_local()) {
    stamp = g_date_time_format(now, "%Y%m%d-%H%M%S");
    g_date_time_unref(now);
  }
  const std::string base = file.filename().string() + ".invalid-" + (stamp ? stamp : "unknown");
  g_free(stamp);
  // Tries the plain name, then "-1" to "-99". Only a name already taken leads to another try;
  // other errors give up at once.
  for (int n = 0; n < 100; ++n) {
    auto aside = file.parent_path() / (n == 0 ? base : base + "-" + std::to_string(n));
    // link + unlink rather than rename: never replaces a file kept aside before.
    if (::link(file.c_str(), aside.c_str()) == 0) {
      ::unlink(file.c_str());
      return aside;
    }
    if (errno != EEXIST) break;
  }
  return {};
}

status make_directories(const std::filesystem::path& dir) {
  if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) {
    return os_error("failed to create directory", dir, errno);
  }
  return ok();
}

}  // namespace pdv::store

#include "updater/replace_file.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>

namespace pdv::updater {

namespace {

std::filesystem::path directory_of(const std::filesystem::path& target) {
  return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

std::string temp_prefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".update-";
}

// "<prefix>" followed by the six letters or digits mkostemp puts in place of XXXXXX.
bool is_temp_name(const std::string& name, const std::string& prefix) {
  return name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return g_ascii_isalnum(c); });
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

replace_outcome replace_error(int code, const std::string& what) {
  replace_outcome out;
  if (code == ENOSPC || code == EDQUOT || code == EFBIG) {
    out.failure = replace_failure::no_space;
  } else if (code == EACCES || code == EPERM || code == EROFS) {
    out.failure = replace_failure::not_writable;
  } else {
    out.failure = replace_failure::other;
  }
  out.detail = what + ": " + std::strerror(code);
  return out;
}

int open_temp_beside(const std::filesystem::path& target, std::string& temp_path) {
  temp_path = (directory_of(target) / (temp_prefix(target) + "XXXXXX")).string();
  // Close-on-exec: a child started meanwhile (a relaunch, a helper of a library) must not keep a
  // writable handle on the file that becomes the executable.
  const int fd = ::mkostemp(temp_path.data(), O_CLOEXEC);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(fd);
    ::unlink(temp_path.c_str());
    errno = code;
    return -1;
  }
  return fd;
}

new_executable::new_executable(std::filesystem::path target) : m_target(std::move(target)) {
  m_fd = open_temp_beside(m_target, m_path);
  if (m_fd < 0) m_opened = replace_error(errno, "create " + m_path);
}

new_executable::~new_executable() {
  if (m_fd < 0) return;
  ::close(m_fd);
  ::unlink(m_path.c_str());
}

replace_outcome new_executable::put_in_place() {
  if (m_fd < 0) return m_opened;
  const auto abandon = [this](int code, const std::string& what) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    ::unlink(m_path.c_str());
    return replace_error(code, what);
  };
  // The installed file keeps the permissions it was given (0750 for a group of operators, say).
  struct stat installed {};
  const mode_t mode = ::stat(m_target.c_str(), &installed) == 0 ? (installed.st_mode & 0777) : 0755;
  if (::fchmod(m_fd, mode) != 0) return abandon(errno, "chmod " + m_path);
  if (::fsync(m_fd) != 0) return abandon(errno, "fsync " + m_path);
  if (::rename(m_path.c_str(), m_target.c_str()) != 0)
    return abandon(errno, "rename to " + m_target.string());
  // Closed after the rename: the lock keeps a starting terminal off the file until it is in place.
  const int closed = ::close(std::exchange(m_fd, -1));
  const int fd = ::open(directory_of(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  if (closed != 0) return replace_error(errno, "close " + m_target.string());
  return {};
}

replace_outcome replace_executable(const std::filesystem::path& target, std::string_view bytes) {
  new_executable file(target);
  if (!file.is_open()) return file.opened();
  if (!write_all(file.fd(), bytes)) return replace_error(errno, "write " + file.path());
  return file.put_in_place();
}

void remove_interrupted_replacements(const std::filesystem::path& target) {
  const auto dir = directory_of(target);
  const std::string prefix = temp_prefix(target);
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return;
  const auto now = std::chrono::system_clock::now();
  std::error_code error;
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!is_temp_name(name, prefix)) continue;
    // Opened without following a link: what is looked at is what would be removed.
    const int fd = ::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
    const auto written = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    // Held by a terminal that is writing it: not a leftover.
    if (ours && now - written >= std::chrono::minutes(1) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(dir_fd, name.c_str(), 0);
    }
    ::close(fd);
  }
  ::close(dir_fd);
}

}  // namespace pdv::updater

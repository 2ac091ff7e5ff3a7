/*
 * Opens the lock file and waits for an exclusive flock on it. The returned object owns the
 * descriptor; a move leaves -1 behind, so one object closes it.
 */
#include "store/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace pdv::store {

result<file_lock> file_lock::acquire(const std::filesystem::path& file) {
  // A separate file is locked because an atomic rewrite gives the target a new inode, and a lock
  // on the old one would no longer keep others out.
  const std::filesystem::path lock_path = file.string() + ".lock";
  const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return fail("cannot open " + lock_path.string() + ": " + std::strerror(errno));
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int code = errno;
    ::close(fd);
    return fail("cannot lock " + lock_path.string() + ": " + std::strerror(code));
  }
  return file_lock(fd);
}

file_lock::file_lock(file_lock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

file_lock& file_lock::operator=(file_lock&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = std::exchange(other.m_fd, -1);
  }
  return *this;
}

// Closing the descriptor releases the lock.
file_lock::~file_lock() {
  if (m_fd >= 0) ::close(m_fd);
}

}  // namespace pdv::store

/*
 * Opens a path without blocking, keeps the descriptor only when it turns out to be a regular file,
 * and reads such a file whole. The errno left by a refused open decides which kind of failure the
 * reader reports.
 */
#include "store/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pdv::store {

int open_regular_file(const std::filesystem::path& file, int flags, int mode) {
  const int fd = ::open(file.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) return -1;
  struct stat info {};
  // Asks the open descriptor, not the path, so what is checked is what will be read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    // Set after close, which may change errno itself.
    errno = EINVAL;
    return -1;
  }
  // Regular files never block; later reads and writes behave as on any descriptor.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

regular_file_text read_regular_file(const std::filesystem::path& file) {
  using found = regular_file_text::found;
  const int fd = open_regular_file(file, O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) return {found::missing, {}, "the file does not exist"};
    if (errno == EINVAL)
      return {found::not_regular, {}, "not a regular file (a FIFO, a device or a socket)"};
    return {found::unreadable, {}, std::string("cannot open it: ") + std::strerror(errno)};
  }
  regular_file_text read{found::text, {}, {}};
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Replaces the whole answer, so a partly read text is never taken for the file.
      read = {found::unreadable, {}, std::string("cannot read it: ") + std::strerror(errno)};
      break;
    }
    read.text.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return read;
}

}  // namespace pdv::store

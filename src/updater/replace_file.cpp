#include "updater/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace pdv::updater {

namespace {

replace_outcome from_errno(int code, const std::string& what) {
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

class fd_holder {
 public:
  explicit fd_holder(int fd) : m_fd(fd) {}
  ~fd_holder() {
    if (m_fd >= 0) ::close(m_fd);
  }
  fd_holder(const fd_holder&) = delete;
  fd_holder& operator=(const fd_holder&) = delete;
  int get() const { return m_fd; }
  int release() { return std::exchange(m_fd, -1); }

 private:
  int m_fd;
};

}  // namespace

replace_outcome check_writable(const std::filesystem::path& target) {
  const auto dir = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return from_errno(errno, dir.string());
  return {};
}

int open_temp_beside(const std::filesystem::path& target, std::string& temp_path) {
  const auto dir = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  temp_path = (dir / ("." + target.filename().string() + ".update-XXXXXX")).string();
  // Close-on-exec: a child started meanwhile (a relaunch, a helper of a library) must not keep a
  // writable handle on the file that becomes the executable.
  return ::mkostemp(temp_path.data(), O_CLOEXEC);
}

replace_outcome replace_executable(const std::filesystem::path& target, std::string_view bytes) {
  const auto dir = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  std::string temp;
  fd_holder file(open_temp_beside(target, temp));
  if (file.get() < 0) return from_errno(errno, "create " + temp);
  const auto abandon = [&temp](int code, const std::string& what) {
    ::unlink(temp.c_str());
    return from_errno(code, what);
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon(errno, "write " + temp);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fchmod(file.get(), 0755) != 0) return abandon(errno, "chmod " + temp);
  if (::fsync(file.get()) != 0) return abandon(errno, "fsync " + temp);
  if (::close(file.release()) != 0) return abandon(errno, "close " + temp);
  // The running process keeps the old file's inode; the name now leads to the new one.
  if (::rename(temp.c_str(), target.c_str()) != 0)
    return abandon(errno, "rename to " + target.string());
  fd_holder directory(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
  return {};
}

}  // namespace pdv::updater

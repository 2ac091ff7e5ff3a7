// An advisory lock that serialises the read-modify-write of one file between processes (the
// windowed terminal and `pdv invoke` may both change the settings file).
#pragma once

#include <filesystem>

#include "app/result.h"

namespace pdv::store {

// Holds an exclusive flock(2) on "<file>.lock" (created 0600 beside `file`) for its lifetime.
// Read the file, change it and write it back while one is held; never hold two at once.
class file_lock {
 public:
  // Waits until no other process holds the lock of `file`. The parent directory must exist.
  static result<file_lock> acquire(const std::filesystem::path& file);

  file_lock(file_lock&& other) noexcept;
  file_lock& operator=(file_lock&& other) noexcept;
  file_lock(const file_lock&) = delete;
  file_lock& operator=(const file_lock&) = delete;
  ~file_lock();

 private:
  explicit file_lock(int fd) : m_fd(fd) {}
  int m_fd = -1;
};

}  // namespace pdv::store

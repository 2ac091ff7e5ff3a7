/*
 * Reads a file's identity with one stat call, which follows symbolic links, and folds each
 * timestamp into a single nanosecond count so that identities compare as plain integers.
 */
#include "store/file_identity.h"

#include <sys/stat.h>

namespace pdv::store {

namespace {

std::int64_t nanoseconds(const timespec& at) {
  return static_cast<std::int64_t>(at.tv_sec) * 1'000'000'000 + at.tv_nsec;
}

}  // namespace

std::optional<file_identity> identity_of(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return file_identity{info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim),
                       nanoseconds(info.st_ctim)};
}

}  // namespace pdv::store

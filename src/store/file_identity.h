// What tells one version of a file from another without reading it: the inode the name points
// to, its size and its change times. Every atomic rewrite makes a new inode, so a file whose
// identity is unchanged since it was read still holds what was read.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace pdv::store {

struct file_identity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;

  bool operator==(const file_identity&) const = default;
};

// The identity of `file` now; nothing when it does not exist or cannot be examined.
std::optional<file_identity> identity_of(const std::filesystem::path& file);

}  // namespace pdv::store

// Puts a verified new executable in place of the running one, atomically.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pdv::updater {

enum class replace_failure { none, not_writable, no_space, other };

struct replace_outcome {
  replace_failure failure = replace_failure::none;
  std::string detail;  // for the log
  explicit operator bool() const { return failure == replace_failure::none; }
};

// Whether a new file can be created beside `target` (the directory is writable).
replace_outcome check_writable(const std::filesystem::path& target);

// Creates and opens (read-write, close-on-exec) a new, uniquely named hidden file beside `target`;
// sets `temp_path` to its name. Answers the descriptor, or -1 with errno set.
int open_temp_beside(const std::filesystem::path& target, std::string& temp_path);

// Writes `bytes` to a new temporary file in the directory of `target` (mode 0755), flushes it
// to disk, renames it over `target` and flushes the directory. Until the rename `target` is
// untouched; a failure removes the temporary file and leaves `target` as it was. Only call it
// with bytes whose signature has been verified.
replace_outcome replace_executable(const std::filesystem::path& target, std::string_view bytes);

}  // namespace pdv::updater

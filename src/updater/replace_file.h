// Puts a verified new executable in place of the running one, atomically, and clears what an
// interrupted replacement left behind.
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

// The outcome of a failed system call, by its errno.
replace_outcome replace_error(int code, const std::string& what);

// Creates and opens (read-write, close-on-exec, mode 0600) a new, uniquely named hidden file
// ".<name>.update-XXXXXX" beside `target`, and holds an exclusive lock on it for as long as it is
// open, which tells a starting terminal that the file is in use. Sets `temp_path` to its name.
// Answers the descriptor, or -1 with errno set.
int open_temp_beside(const std::filesystem::path& target, std::string& temp_path);

// The new executable while it is written: a file from open_temp_beside, removed again unless it
// is put in place.
class new_executable {
 public:
  explicit new_executable(std::filesystem::path target);
  ~new_executable();
  new_executable(const new_executable&) = delete;
  new_executable& operator=(const new_executable&) = delete;

  // Whether the file was created; when not, `opened()` says why.
  bool is_open() const { return m_fd >= 0; }
  const replace_outcome& opened() const { return m_opened; }
  int fd() const { return m_fd; }
  const std::string& path() const { return m_path; }

  // Gives the file the target's permission bits (0755 when there is no target yet; set-user and
  // set-group bits are not carried over), flushes it to disk, renames it over the target and
  // flushes the directory. The running process keeps the old file's inode.
  replace_outcome put_in_place();

 private:
  std::filesystem::path m_target;
  std::string m_path;
  int m_fd = -1;
  replace_outcome m_opened;
};

// Writes `bytes` as a new_executable and puts it in place of `target`. Until the rename `target`
// is untouched; a failure removes the temporary file and leaves `target` as it was. Only call it
// with bytes whose signature has been verified.
replace_outcome replace_executable(const std::filesystem::path& target, std::string_view bytes);

// Removes the ".<name>.update-XXXXXX" files beside `target` that an interrupted replacement (a
// crash, a power cut mid-download) left: regular files of this user that no running terminal
// holds locked and that are older than a minute (younger ones may be a replacement between its
// creation and its lock). Symbolic links and other names are left alone; failures are ignored.
void remove_interrupted_replacements(const std::filesystem::path& target);

}  // namespace pdv::updater

// Opening the terminal's own files without ever waiting on what may have been put in their place:
// a FIFO, a device or a socket at a settings, window-state or journal path is refused at once.
#pragma once

#include <filesystem>
#include <string>

namespace pdv::store {

// Opens `file` with `flags` (O_CLOEXEC and O_NONBLOCK are added, so opening a FIFO never waits for
// a writer) and answers the descriptor once fstat says it is a regular file, with O_NONBLOCK
// cleared again. Otherwise -1 with errno set: ENOENT when there is nothing, EINVAL when it is not
// a regular file (the descriptor closed), or open's own error. The caller closes the descriptor.
int open_regular_file(const std::filesystem::path& file, int flags, int mode = 0600);

// What reading one whole file found.
struct regular_file_text {
  enum class found { text, missing, not_regular, unreadable } kind = found::missing;
  std::string text;     // the file's bytes, when read
  std::string problem;  // why not, for a log line
};

// Reads the whole of `file` through open_regular_file.
regular_file_text read_regular_file(const std::filesystem::path& file);

}  // namespace pdv::store

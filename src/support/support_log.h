// The support log: what a box office's call for help needs to know, in the user's state directory
// ($XDG_STATE_HOME/<bundle id>/logs), rotated over a few small files. Lines are
// "2026-12-15T17:00:00.123Z LEVEL area: text". Callers write facts only: never tokens,
// passwords, PIN digests or buyer documents (a bearer token that slips in is masked anyway).
#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pdv::support {

inline constexpr const char* log_file_name = "pdv.log";
// Longer entries are cut to this many bytes.
inline constexpr std::size_t max_entry_bytes = 8 * 1024;

struct log_limits {
  std::size_t max_file_bytes = 1024 * 1024;
  int files = 5;  // pdv.log and pdv.log.1 .. pdv.log.4
};

// $XDG_STATE_HOME/<bundle id>/logs (default ~/.local/state/<bundle id>/logs), read now.
std::filesystem::path default_log_dir();

class support_log {
 public:
  // An empty `dir` makes a log that writes nothing (`pdv invoke`, tests that need none).
  explicit support_log(std::filesystem::path dir, log_limits limits = {});
  support_log(const support_log&) = delete;
  support_log& operator=(const support_log&) = delete;

  // Appends one line; safe from any thread. Line breaks in `text` become spaces and other control
  // characters are escaped (scrub_log_text), so every entry stays one line that a terminal or
  // viewer shows as written; text beyond max_entry_bytes is dropped. A failure to write is dropped: the log
  // never stops the terminal.
  void write(std::string_view level, std::string_view area, std::string_view text);
  void info(std::string_view area, std::string_view text) { write("INFO", area, text); }
  void error(std::string_view area, std::string_view text) { write("ERROR", area, text); }

  const std::filesystem::path& dir() const { return m_dir; }
  // The log's files, newest first, those that exist.
  std::vector<std::filesystem::path> files() const;

 private:
  void rotate_locked();

  std::filesystem::path m_dir;
  log_limits m_limits;
  std::mutex m_mutex;
};

// `text` with line breaks (LF, CR) as spaces and every other control character written out:
// C0 and DEL as "\x1B", C1 and the Unicode line and paragraph separators as "\u0085",
// "\u2028", and bytes that are not UTF-8 as "\xNN". Nothing that moves a cursor, colours a
// terminal or starts a new line in a viewer reaches the file raw.
std::string escape_controls(std::string_view text);

// The entry's text with control characters escaped and bearer tokens masked.
std::string scrub_log_text(std::string_view text);

}  // namespace pdv::support

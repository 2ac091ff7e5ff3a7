/*
 * Appends timestamped, scrubbed lines to a small set of numbered files, of which the one without a
 * number is the newest. A write builds its whole line first, then takes the mutex to check the
 * size, rotate if needed, and open, append to and close the file. With an empty directory path,
 * nothing is created, written or listed.
 */
#include "support/support_log.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>

#include "store/atomic_file.h"
#include "store/private_files.h"

namespace pdv::support {

namespace {

std::string utc_now() {
  const auto now = std::chrono::system_clock::now();
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  // The reentrant form fills a local struct, which matters because write calls this before it
  // takes the mutex.
  gmtime_r(&seconds, &parts);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<int>(millis));
  return text;
}

std::filesystem::path numbered(const std::filesystem::path& dir, int n) {
  return dir / (n == 0 ? std::string(log_file_name)
                       : std::string(log_file_name) + "." + std::to_string(n));
}

}  // namespace

std::filesystem::path default_log_dir() { return store::default_state_dir() / "logs"; }

std::string escape_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  char escaped[16];
  while (at < end) {
    // Yields -1 for an invalid sequence and -2 for one cut off at the end. Either way only one
    // byte is consumed, so decoding picks up again at the very next byte.
    const gunichar c = g_utf8_get_char_validated(at, end - at);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      // Not UTF-8: the byte is shown, never passed on (a lone 0x9B is a terminal's CSI).
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(*at));
      out += escaped;
      ++at;
      continue;
    }
    const char* next = g_utf8_next_char(at);
    if (c == '\n' || c == '\r') {
      out += ' ';
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
      std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
      out += escaped;
    } else {
      out.append(at, next);
    }
    at = next;
  }
  return out;
}

std::string scrub_log_text(std::string_view text) {
  static const std::regex bearer(R"(Bearer\s+[^\s"',]+)", std::regex::icase);
  // Matching ignores case and stops at white space, a quote or a comma: "bearer abc.def, retry"
  // becomes "Bearer ***, retry".
  return std::regex_replace(escape_controls(text), bearer, "Bearer ***");
}

support_log::support_log(std::filesystem::path dir, log_limits limits)
    : m_dir(std::move(dir)), m_limits(limits) {
  if (m_dir.empty()) return;
  // Missing folders, the state folder above the logs too, are made 0700.
  [[maybe_unused]] const auto made = store::make_directories(m_dir);
  std::error_code ignored;
  // Also tightens a directory that already existed. A failure here is ignored, as logging is best
  // effort.
  std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ignored);
}

void support_log::write(std::string_view level, std::string_view area, std::string_view text) {
  if (m_dir.empty()) return;
  // A page that logs a whole document must not push the rest of the day out of the files.
  if (text.size() > max_entry_bytes) text = text.substr(0, max_entry_bytes);
  const std::string line = utc_now() + " " + std::string(level) + " " + std::string(area) + ": " +
                           scrub_log_text(text) + "\n";
  std::lock_guard lock(m_mutex);
  std::error_code error;
  // A missing file sets `error`, which skips rotation and lets the open below create the file.
  const auto size = std::filesystem::file_size(numbered(m_dir, 0), error);
  // The new line counts too: with the default limit of 1048576, a file of 1048500 bytes rotates
  // before a 100-byte line.
  if (!error && size + line.size() > m_limits.max_file_bytes) rotate_locked();
  // Opened afresh for each line, so after a rotation the text goes to the new file and not to the
  // renamed one.
  const int fd =
      ::open(numbered(m_dir, 0).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size());
  ::close(fd);
}

void support_log::rotate_locked() {
  std::error_code ignored;
  std::filesystem::remove(numbered(m_dir, m_limits.files - 1), ignored);
  // Runs from the oldest file to the newest because a rename replaces its target. With 5 files, .4
  // is removed, .3 becomes .4, and so on until pdv.log becomes .1; the opposite order would
  // overwrite each file before it had moved.
  for (int n = m_limits.files - 2; n >= 0; --n) {
    std::filesystem::rename(numbered(m_dir, n), numbered(m_dir, n + 1), ignored);
  }
}

std::vector<std::filesystem::path> support_log::files() const {
  std::vector<std::filesystem::path> out;
  if (m_dir.empty()) return out;
  for (int n = 0; n < m_limits.files; ++n) {
    std::error_code error;
    if (std::filesystem::exists(numbered(m_dir, n), error)) out.push_back(numbered(m_dir, n));
  }
  return out;
}

}  // namespace pdv::support

// The windows' recorded size, position and flags (".window-state"), kept across runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/result.h"

namespace pdv::store {

// One window's record. Sizes are inner sizes in logical pixels; positions are the outer
// top-left corner in physical pixels.
struct window_record {
  double width = 0;
  double height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t previous_x = 0;
  std::int32_t previous_y = 0;
  bool maximized = false;
  bool visible = false;
  bool decorated = true;
  bool fullscreen = false;
  bool operator==(const window_record&) const = default;
};

using window_records = std::map<std::string, window_record, std::less<>>;

// What a window looks like when it is asked to close (or at exit).
struct window_snapshot {
  bool maximized = false;
  bool fullscreen = false;
  bool decorated = true;
  bool visible = false;
  double width = 0;  // logical pixels
  double height = 0;
  std::int32_t x = 0;  // physical pixels
  std::int32_t y = 0;
};

// A monitor's area in physical pixels.
struct screen_rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Whether the record's position lies on one of `monitors`; otherwise the system places the
// window (a monitor that was unplugged must not leave it out of reach).
bool position_on_monitors(const window_record& record, const std::vector<screen_rect>& monitors);

// The file's bytes: count, then per window its label and a 36-byte record, little-endian.
std::vector<std::uint8_t> encode_window_records(const window_records& records);
// Refuses truncated or oversized content rather than guessing.
result<window_records> decode_window_records(std::string_view bytes);

class window_state_store {
 public:
  // Reads the records of `file`; an unreadable file leaves no records (windows as configured).
  void load(const std::filesystem::path& file);
  // Writes every record to `file`, creating its directory.
  status save(const std::filesystem::path& file) const;

  const window_record* find(std::string_view label) const;
  // The window moved to (x, y): the recorded position becomes the previous one.
  void record_move(std::string_view label, std::int32_t x, std::int32_t y);
  // The window is closing or the application is exiting.
  void record_snapshot(std::string_view label, const window_snapshot& snapshot);

  const window_records& records() const { return m_records; }

 private:
  window_record& entry(std::string_view label);
  window_records m_records;
};

}  // namespace pdv::store

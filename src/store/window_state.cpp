/*
 * Keeps the per-window records in a map keyed by label and moves them between memory and a compact
 * binary file. Loading reads the whole file, decodes it and only then swaps the result into the
 * store; saving encodes the map and hands the bytes to an atomic write. Between the two, moves and
 * snapshots update records in memory only, so nothing reaches the disk until save is called. The
 * encoder and decoder must agree on field order and widths, since the format carries no version or
 * field names.
 */
#include "store/window_state.h"

#include <glib.h>

#include <bit>
#include <fstream>
#include <sstream>

#include "store/atomic_file.h"
#include "store/regular_file.h"

namespace pdv::store {

namespace {

// Two 8-byte doubles, four 4-byte integers and four 1-byte flags: 16 + 16 + 4 = 36. The label and
// its length are not counted.
constexpr std::size_t record_size = 36;

// Shifting takes the low byte first whatever the host's byte order: 36 written in 4 bytes gives 24
// 00 00 00 in hex.
void put_le(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The caller must have checked that `count` bytes exist at `at`. The cast to uint8_t keeps a byte
// such as 0xFF from sign-extending over the higher bytes.
std::uint64_t get_le(std::string_view bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) {
    value |= std::uint64_t(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
  }
  return value;
}

}  // namespace

std::vector<std::uint8_t> encode_window_records(const window_records& records) {
  std::vector<std::uint8_t> out;
  put_le(out, records.size(), 8);
  for (const auto& [label, r] : records) {
    put_le(out, label.size(), 8);
    out.insert(out.end(), label.begin(), label.end());
    put_le(out, std::bit_cast<std::uint64_t>(r.width), 8);
    put_le(out, std::bit_cast<std::uint64_t>(r.height), 8);
    // This order, and that of the flags below, is what the decoder reads at fixed offsets; change
    // both together.
    for (std::int32_t v : {r.x, r.y, r.previous_x, r.previous_y}) {
      put_le(out, static_cast<std::uint32_t>(v), 4);
    }
    for (bool flag : {r.maximized, r.visible, r.decorated, r.fullscreen}) out.push_back(flag);
  }
  return out;
}

// Keeps `at` no greater than the input's size, so each `bytes.size() - at` is a true remainder and
// cannot wrap.
result<window_records> decode_window_records(std::string_view bytes) {
  const auto truncated = fail("window state is truncated");
  if (bytes.size() < 8) return truncated;
  const std::uint64_t count = get_le(bytes, 0, 8);
  std::size_t at = 8;
  window_records records;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (bytes.size() - at < 8) return truncated;
    const std::uint64_t label_size = get_le(bytes, at, 8);
    at += 8;
    // The label length comes from the file and may be huge, so it is compared with the remainder
    // instead of being added to `at`, which could overflow. The first test also keeps the second
    // subtraction from wrapping.
    if (label_size > bytes.size() - at || bytes.size() - at - label_size < record_size) {
      return truncated;
    }
    std::string label(bytes.substr(at, label_size));
    at += label_size;
    window_record r;
    r.width = std::bit_cast<double>(get_le(bytes, at, 8));
    r.height = std::bit_cast<double>(get_le(bytes, at + 8, 8));
    r.x = static_cast<std::int32_t>(get_le(bytes, at + 16, 4));
    r.y = static_cast<std::int32_t>(get_le(bytes, at + 20, 4));
    r.previous_x = static_cast<std::int32_t>(get_le(bytes, at + 24, 4));
    r.previous_y = static_cast<std::int32_t>(get_le(bytes, at + 28, 4));
    r.maximized = bytes[at + 32] != 0;
    r.visible = bytes[at + 33] != 0;
    r.decorated = bytes[at + 34] != 0;
    r.fullscreen = bytes[at + 35] != 0;
    at += record_size;
    // If a label occurs twice, the later record wins.
    records.insert_or_assign(std::move(label), r);
  }
  if (at != bytes.size()) return fail("window state has trailing bytes");
  return records;
}

// The right and bottom edges are exclusive: on a monitor at x 0 with width 1920, x 1919 is inside
// and 1920 is not. An empty list gives false.
bool position_on_monitors(const window_record& record, const std::vector<screen_rect>& monitors) {
  for (const auto& m : monitors) {
    // Summed in 64 bits, as x plus width could overflow 32.
    const std::int64_t right = std::int64_t(m.x) + m.width;
    const std::int64_t bottom = std::int64_t(m.y) + m.height;
    if (record.x >= m.x && record.x < right && record.y >= m.y && record.y < bottom) return true;
  }
  return false;
}

void window_state_store::load(const std::filesystem::path& file) {
  remove_leftover_temp_files(file);
  // A FIFO or a device in the file's place is set aside, never waited on.
  auto read = read_regular_file(file);
  if (read.kind == regular_file_text::found::not_regular) {
    const auto aside = keep_file_aside(file);
    g_warning("ignoring %s: %s; %s", file.c_str(), read.problem.c_str(),
              aside.empty() ? "it could not be kept aside" : ("kept as " + aside.string()).c_str());
    return;
  }
  if (read.kind != regular_file_text::found::text) return;
  auto decoded = decode_window_records(read.text);
  if (!decoded) {
    g_warning("ignoring %s: %s", file.c_str(), decoded.error_text().c_str());
    return;
  }
  // Reached only after a complete decode; every earlier return leaves the records already held
  // untouched.
  m_records = std::move(decoded).value();
}

status window_state_store::save(const std::filesystem::path& file) const {
  if (auto made = make_directories(file.parent_path()); !made) return made;
  const auto bytes = encode_window_records(m_records);
  return write_file_atomically(
      file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The pointer refers into the map: adding other labels keeps it valid, but a successful load
// replaces the map and ends its use.
const window_record* window_state_store::find(std::string_view label) const {
  const auto found = m_records.find(label);
  return found == m_records.end() ? nullptr : &found->second;
}

// An unknown label gets a default record, so a window's first move or snapshot needs no
// registration.
window_record& window_state_store::entry(std::string_view label) {
  auto found = m_records.find(label);
  if (found == m_records.end())
    found = m_records.emplace(std::string(label), window_record{}).first;
  return found->second;
}

void window_state_store::record_move(std::string_view label, std::int32_t x, std::int32_t y) {
  auto& r = entry(label);
  r.previous_x = r.x;
  r.previous_y = r.y;
  r.x = x;
  r.y = y;
}

void window_state_store::record_snapshot(std::string_view label, const window_snapshot& s) {
  auto& r = entry(label);
  r.maximized = s.maximized;
  r.fullscreen = s.fullscreen;
  r.decorated = s.decorated;
  r.visible = s.visible;
  // A maximized window keeps its earlier size and position, which are the ones to return to when
  // it is restored.
  if (!s.maximized) {
    // A zero or negative size is not recorded, though the position still is.
    if (s.width > 0 && s.height > 0) {
      r.width = s.width;
      r.height = s.height;
    }
    r.x = s.x;
    r.y = s.y;
  }
}

}  // namespace pdv::store

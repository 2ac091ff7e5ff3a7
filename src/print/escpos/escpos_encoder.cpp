/*
 * Appends printer commands to one growing byte vector, so the order of calls is the order of the
 * bytes. Each command method returns the encoder for chaining. Nothing clears the vector, so a
 * separate job needs its own encoder.
 */
#include "print/escpos/escpos_encoder.h"

#include <algorithm>

namespace pdv::print {

escpos_encoder& escpos_encoder::justify(justification how) {
  m_bytes.insert(m_bytes.end(), {0x1B, 0x61, static_cast<std::uint8_t>(how)});
  return *this;
}

escpos_encoder& escpos_encoder::cancel() {
  m_bytes.push_back(0x18);
  return *this;
}

escpos_encoder& escpos_encoder::raster(const raster_image& image) {
  if (image.bytes_per_row > 0xFFFF || image.height > 0xFFFF) return *this;
  // Sizes go low byte first: 300 rows, 0x012C, are sent as 2C 01.
  auto low = [](int v) { return static_cast<std::uint8_t>(v & 0xFF); };
  auto high = [](int v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); };
  m_bytes.insert(m_bytes.end(), {0x1D, 0x76, 0x30, 0x00, low(image.bytes_per_row),
                                 high(image.bytes_per_row), low(image.height), high(image.height)});
  m_bytes.insert(m_bytes.end(), image.bits.begin(), image.bits.end());
  return *this;
}

escpos_encoder& escpos_encoder::raster_bands(const raster_image& image, int max_rows) {
  const std::size_t row_bytes = static_cast<std::size_t>(image.bytes_per_row);
  // max_rows must be at least 1, or top would never advance. With 256, a picture of 600 rows goes
  // out as bands of 256, 256 and 88.
  for (int top = 0; top < image.height; top += max_rows) {
    raster_image band;
    band.width = image.width;
    band.bytes_per_row = image.bytes_per_row;
    band.height = std::min(max_rows, image.height - top);
    // Rows are stored back to back, so a band is one contiguous slice starting at top * row_bytes.
    auto first = image.bits.begin() + static_cast<std::ptrdiff_t>(top * row_bytes);
    band.bits.assign(first, first + static_cast<std::ptrdiff_t>(band.height * row_bytes));
    raster(band);
  }
  return *this;
}

escpos_encoder& escpos_encoder::status_request(std::uint8_t n) {
  m_bytes.insert(m_bytes.end(), {0x10, 0x04, n});
  return *this;
}

escpos_encoder& escpos_encoder::cut(cut_kind kind) {
  m_bytes.insert(m_bytes.end(), {0x1D, 0x56, 0x41, static_cast<std::uint8_t>(kind)});
  return *this;
}

escpos_encoder& escpos_encoder::feed(std::uint8_t lines) {
  m_bytes.insert(m_bytes.end(), {0x1B, 0x64, lines});
  return *this;
}

escpos_encoder& escpos_encoder::text(std::string_view utf8) {
  m_bytes.insert(m_bytes.end(), utf8.begin(), utf8.end());
  return *this;
}

}  // namespace pdv::print

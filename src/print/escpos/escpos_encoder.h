// ESC/POS command bytes, gathered in order; knows nothing of connections.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "print/draw/raster.h"

namespace pdv::print {

enum class justification : std::uint8_t { left = 0, centre = 1 };
enum class cut_kind : std::uint8_t { full_after_feed = 0, partial_after_feed = 1 };

class escpos_encoder {
 public:
  // DLE EOT n: real-time status request, answered with one byte.
  escpos_encoder& status_request(std::uint8_t n);
  // ESC a n.
  escpos_encoder& justify(justification how);
  // CAN: drops any page-mode data the printer holds before a picture.
  escpos_encoder& cancel();
  // GS v 0, normal size. A picture whose row bytes or rows do not fit 16 bits is left out.
  escpos_encoder& raster(const raster_image& image);
  // The picture as consecutive GS v 0 bands of at most `max_rows` rows (1..65535), for printers
  // whose raster buffer holds only so many rows of a full-width picture.
  escpos_encoder& raster_bands(const raster_image& image, int max_rows);
  // GS V 65 n (function B).
  escpos_encoder& cut(cut_kind kind);
  // ESC d n: print and feed `lines` lines.
  escpos_encoder& feed(std::uint8_t lines);
  // Text bytes as given (UTF-8); no code page is selected.
  escpos_encoder& text(std::string_view utf8);

  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
};

}  // namespace pdv::print

#include "print/page_marks.h"

#include <cstdint>
#include <memory>
#include <string>

#include <qrencode.h>

namespace pdv::print {
namespace {

constexpr int module_pixels = 8;
constexpr int quiet_modules = 4;

struct qrcode_deleter {
  void operator()(QRcode* code) const { QRcode_free(code); }
};
using qrcode_ptr = std::unique_ptr<QRcode, qrcode_deleter>;

qrcode_ptr encode_qr(std::string_view content) {
  if (content.find('\0') == std::string_view::npos) {
    // The library picks numeric, alphanumeric and byte segments for the shortest code.
    std::string text(content);
    return qrcode_ptr(QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
  }
  // The string encoder stops at a NUL byte: such content goes whole as one byte segment.
  return qrcode_ptr(QRcode_encodeData(static_cast<int>(content.size()),
                                      reinterpret_cast<const unsigned char*>(content.data()), 0,
                                      QR_ECLEVEL_M));
}

}  // namespace

result<int> draw_qr_block(canvas& page, std::string_view content, int top) {
  qrcode_ptr code = encode_qr(content);
  if (!code) return detailed_error("Failed to encode the QR code");

  int side = page.width / 2;
  int left = (page.width - side) / 2;
  int modules = code->width;
  int source_side = (modules + 2 * quiet_modules) * module_pixels;
  // The block is copied whole: its white quiet zone covers whatever was drawn beneath it.
  for (int row = 0; row < side; ++row) {
    // Nearest neighbour: each block pixel samples the centre of its share of the source image.
    int source_row = static_cast<int>((row * 2 + 1) * static_cast<long>(source_side) / (2 * side));
    int module_row = source_row / module_pixels - quiet_modules;
    for (int col = 0; col < side; ++col) {
      int x = left + col, y = top + row;
      if (!page.contains(x, y)) continue;
      int source_col =
          static_cast<int>((col * 2 + 1) * static_cast<long>(source_side) / (2 * side));
      int module_col = source_col / module_pixels - quiet_modules;
      bool dark = module_row >= 0 && module_row < modules && module_col >= 0 &&
                  module_col < modules && (code->data[module_row * modules + module_col] & 1);
      std::uint8_t* p = page.pixel(x, y);
      p[0] = p[1] = p[2] = dark ? 0 : 255;
    }
  }
  return side;
}

void draw_dotted_rule(canvas& page, int top) {
  for (int x = 5; x < page.width - 5; x += 4)
    for (int y = top; y < top + 10; ++y) put_black(page, x, y);
}

}  // namespace pdv::print

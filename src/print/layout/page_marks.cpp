#include "print/layout/page_marks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// Bytes a version 40 code at level M holds as one byte segment: any content this long or
// shorter fits, since mixed segments are never longer.
constexpr std::size_t qr_byte_capacity = 2331;

}  // namespace

bool fits_qr_code(std::string_view content) {
  return content.size() <= qr_byte_capacity || encode_qr(content) != nullptr;
}

result<int> draw_qr_block(canvas& page, std::string_view content, int top) {
  qrcode_ptr code = encode_qr(content);
  if (!code) return detailed_error("Failed to encode the QR code");

  int side = page.width / 2;
  int left = (page.width - side) / 2;
  int modules = code->width;
  int source_side = (modules + 2 * quiet_modules) * module_pixels;
  // Nearest neighbour: each block pixel samples the centre of its share of the source image.
  // Rows and columns map to modules the same way; -1 stands for the quiet zone.
  std::vector<int> module_at(side);
  for (int i = 0; i < side; ++i) {
    int source = static_cast<int>((i * 2 + 1) * static_cast<long>(source_side) / (2 * side));
    int module = source / module_pixels - quiet_modules;
    module_at[i] = module >= 0 && module < modules ? module : -1;
  }
  // The block is copied whole: its white quiet zone covers whatever was drawn beneath it.
  for (int row = 0; row < side; ++row) {
    const int module_row = module_at[row];
    const unsigned char* modules_of_row =
        module_row >= 0 ? code->data + static_cast<std::size_t>(module_row) * modules : nullptr;
    for (int col = 0; col < side; ++col) {
      int x = left + col, y = top + row;
      if (!page.contains(x, y)) continue;
      const int module_col = module_at[col];
      bool dark = modules_of_row && module_col >= 0 && (modules_of_row[module_col] & 1);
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

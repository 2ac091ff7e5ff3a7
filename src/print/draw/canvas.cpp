/*
 * Creates white pages and blackens single pixels; the bounds check lets callers draw past the
 * edges without writing outside the buffer.
 */
#include "print/draw/canvas.h"

namespace pdv::print {

canvas new_canvas(int width, int height) {
  canvas page;
  page.width = width;
  page.height = height;
  page.rgb.assign(static_cast<std::size_t>(width) * height * 3, 255);
  return page;
}

void put_black(canvas& page, int x, int y) {
  if (!page.contains(x, y)) return;
  std::uint8_t* p = page.pixel(x, y);
  p[0] = p[1] = p[2] = 0;
}

}  // namespace pdv::print

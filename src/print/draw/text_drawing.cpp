/*
 * Draws UTF-8 text onto the page canvas by darkening pixels with the glyph coverage stb_truetype
 * renders. The line helpers choose the left edge, measuring with text_width where it depends on
 * the text, and hand over to draw_text, which moves a fractional pen from glyph to glyph and
 * blends each one in. Measuring and drawing share scale_for, so both work at the same scale.
 */
#include "print/draw/text_drawing.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "print/draw/utf8.h"

namespace pdv::print {
namespace {

float scale_for(const font_face& font, int size) {
  // Descent is negative, so the subtraction gives the full height: ascent 1600, descent -400 and
  // size 20 give 0.01 pixels per font unit.
  return static_cast<float>(size) / static_cast<float>(font.ascent - font.descent);
}

void blend_coverage(canvas& page, const std::uint8_t* coverage, int width, int height, int left,
                    int top) {
  for (int row = 0; row < height; ++row) {
    int y = top + row;
    if (y < 0 || y >= page.height) continue;
    for (int col = 0; col < width; ++col) {
      int x = left + col;
      int v = coverage[row * width + col];
      if (v == 0 || x < 0 || x >= page.width) continue;
      std::uint8_t* p = page.pixel(x, y);
      // Coverage 255 makes the pixel black, and 128 takes white from 255 to 127. Overlapping
      // glyphs can only darken it further.
      for (int channel = 0; channel < 3; ++channel) p[channel] = p[channel] * (255 - v) / 255;
    }
  }
}

}  // namespace

double text_width(const font_face& font, int size, std::string_view text) {
  float scale = scale_for(font, size);
  double width = 0;
  for (char32_t code : decode_utf8(text)) {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font.info, stbtt_FindGlyphIndex(&font.info, static_cast<int>(code)),
                           &advance, &bearing);
    // Advances only: the kerning that draw_text applies is not counted.
    width += advance * scale;
  }
  return width;
}

void draw_text(canvas& page, const font_face& font, int size, int x, int y, std::string_view text) {
  float scale = scale_for(font, size);
  float baseline = static_cast<float>(y) + static_cast<float>(font.ascent) * scale;
  // Rounding down, where a cast would round towards zero, keeps the leftover fraction from going
  // negative above the canvas's top edge.
  int baseline_row = static_cast<int>(std::floor(baseline));
  float shift_y = baseline - static_cast<float>(baseline_row);
  float pen = static_cast<float>(x);
  int previous = -1;
  std::vector<std::uint8_t> coverage;
  for (char32_t code : decode_utf8(text)) {
    int glyph = stbtt_FindGlyphIndex(&font.info, static_cast<int>(code));
    if (previous >= 0) pen += scale * stbtt_GetGlyphKernAdvance(&font.info, previous, glyph);
    int pen_col = static_cast<int>(std::floor(pen));
    float shift_x = pen - static_cast<float>(pen_col);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&font.info, glyph, scale, scale, shift_x, shift_y, &x0, &y0,
                                    &x1, &y1);
    int width = x1 - x0, height = y1 - y0;
    // A space has an empty box: nothing is drawn, but the pen still moves on.
    if (width > 0 && height > 0) {
      coverage.assign(static_cast<std::size_t>(width) * height, 0);
      stbtt_MakeGlyphBitmapSubpixel(&font.info, coverage.data(), width, height, width, scale, scale,
                                    shift_x, shift_y, glyph);
      blend_coverage(page, coverage.data(), width, height, pen_col + x0, baseline_row + y0);
    }
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font.info, glyph, &advance, &bearing);
    pen += advance * scale;
    previous = glyph;
  }
}

void centred_line(canvas& page, const font_face& font, int size, int y, std::string_view text) {
  double width = text_width(font, size, text);
  // Text wider than the page starts at 0 and loses its right end; text 300 wide on a 512 page
  // starts at 106.
  int x = width > page.width ? 0 : static_cast<int>(std::lround((page.width - width) / 2));
  draw_text(page, font, size, x, y, text);
}

void left_line(canvas& page, const font_face& font, int size, int y, std::string_view text) {
  draw_text(page, font, size, 5, y, text);
}

void right_line(canvas& page, const font_face& font, int size, int y, std::string_view text) {
  // The fraction is dropped: 100.7 counts as 100, so on a 576 page the text starts at 471.
  const int width = static_cast<int>(text_width(font, size, text));
  draw_text(page, font, size, page.width - 5 - width, y, text);
}

}  // namespace pdv::print

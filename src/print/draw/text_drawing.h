// Text on the page canvas: widths, single lines, centred and left-aligned lines.
#pragma once

#include <string_view>

#include "print/draw/canvas.h"
#include "print/draw/fonts.h"

namespace pdv::print {

// Width in pixels of `text` (UTF-8) at `size` pixels (ascent-to-descent height): the sum of the
// glyphs' advances, without kerning.
double text_width(const font_face& font, int size, std::string_view text);

// Draws `text` on one line from x with its ascent line at y, kerning between glyph pairs and
// darkening each pixel by its anti-aliased coverage. Pixels outside the canvas are skipped.
void draw_text(canvas& page, const font_face& font, int size, int x, int y, std::string_view text);

// Draws `text` centred on the page; a line wider than the page starts at x = 0.
void centred_line(canvas& page, const font_face& font, int size, int y, std::string_view text);

// Draws `text` at x = 5.
void left_line(canvas& page, const font_face& font, int size, int y, std::string_view text);

// Draws `text` ending 5 pixels before the page's right edge.
void right_line(canvas& page, const font_face& font, int size, int y, std::string_view text);

}  // namespace pdv::print

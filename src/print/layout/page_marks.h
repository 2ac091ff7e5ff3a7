// The non-text marks of a page: the QR block and the dotted rule.
#pragma once

#include <string_view>

#include "print/draw/canvas.h"
#include "print/print_error.h"

namespace pdv::print {

// Draws `content` as a QR code (level M, smallest version, mixed segment modes; 8 px modules with
// a 4-module quiet zone, scaled nearest-neighbour to a width/2 square) centred at row `top`.
// Answers the block's side in pixels; a detailed failure when the content does not fit a QR code.
result<int> draw_qr_block(canvas& page, std::string_view content, int top);

// Whether draw_qr_block can draw `content` (it fits a QR code at level M), without drawing it.
bool fits_qr_code(std::string_view content);

// One-pixel ticks 10 px high every 4 px from x = 5 while x < width - 5, rows top..top+9.
void draw_dotted_rule(canvas& page, int top);

}  // namespace pdv::print

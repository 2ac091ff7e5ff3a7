// Page pictures to printer dots: fit within 512 x 512, flatten on white, threshold, pack bits.
#pragma once

#include <cstdint>
#include <vector>

#include "print/draw/png_io.h"

namespace pdv::print {

// Largest picture the printers take, in dots each way.
inline constexpr int raster_limit = 512;

struct raster_image {
  int width = 0;                   // dots
  int height = 0;                  // rows
  int bytes_per_row = 0;           // ceil(width / 8)
  std::vector<std::uint8_t> bits;  // rows top to bottom, leftmost dot in the high bit
};

// How pages meet the paper: within 512 x 512 dots (the long-standing fit), or scaled to the
// paper's printable width when `full_width` is set (dots; 576 at 80 mm, 384 at 58 mm).
struct raster_fit {
  int full_width = 0;
};

// Printable width in dots of a paper width in millimetres: 384 for 58, 576 for any other.
int printable_width_for(long long paper_width_mm);

// Nearest-neighbour resize to fit within 512 x 512 keeping proportions; smaller images unchanged.
decoded_image fit_to_raster_limit(const decoded_image& image);

// Dots of `image` as it is: transparency over white, grey (2126 R + 7152 G + 722 B) / 10000,
// a dot where the grey is 128 or less.
raster_image threshold_to_dots(const decoded_image& image);

// Nearest-neighbour resize to exactly `width` dots wide, keeping proportions.
decoded_image fit_to_width(const decoded_image& image, int width);

// fit_to_raster_limit (or fit_to_width, as `fit` says) then threshold_to_dots.
raster_image rasterise(const decoded_image& image, raster_fit fit = {});

}  // namespace pdv::print

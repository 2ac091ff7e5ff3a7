/*
 * Turns a decoded picture into packed one-bit rows. rasterise picks one of two resizes, and
 * threshold_to_dots flattens the result to grey and packs it. Both resizes reduce to a single
 * ratio handed to resized, so they differ only in how that ratio is chosen.
 */
#include "print/draw/raster.h"

#include <algorithm>
#include <cmath>

namespace pdv::print {

namespace {

decoded_image resized(const decoded_image& image, double ratio) {
  decoded_image out;
  // Each side is rounded on its own and kept at 1 or more, so a very thin picture does not vanish:
  // 2000 x 1 at ratio 0.256 becomes 512 x 1, not 512 x 0.
  out.width = std::max(1, static_cast<int>(std::lround(image.width * ratio)));
  out.height = std::max(1, static_cast<int>(std::lround(image.height * ratio)));
  out.channels = image.channels;
  const int n = image.channels;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * n);
  // Each target dot samples the source pixel under its centre.
  std::vector<int> source_cols(out.width);
  // The column lookup is worked out once and reused for every row. Shrinking 4 columns to 2 picks
  // 1 * 4 / 4 = 1 and 3 * 4 / 4 = 3.
  for (int x = 0; x < out.width; ++x)
    source_cols[x] =
        std::min(image.width - 1, static_cast<int>((2L * x + 1) * image.width / (2L * out.width)));
  for (int y = 0; y < out.height; ++y) {
    int source_row = std::min(image.height - 1,
                              static_cast<int>((2L * y + 1) * image.height / (2L * out.height)));
    const std::uint8_t* src = &image.pixels[static_cast<std::size_t>(source_row) * image.width * n];
    std::uint8_t* dst = &out.pixels[static_cast<std::size_t>(y) * out.width * n];
    for (int x = 0; x < out.width; ++x)
      std::copy_n(src + static_cast<std::size_t>(source_cols[x]) * n, n, dst + x * n);
  }
  return out;
}

}  // namespace

int printable_width_for(long long paper_width_mm) {
  return paper_width_mm == 58 ? 384 : 576;
}

decoded_image fit_to_raster_limit(const decoded_image& image) {
  if (image.width <= raster_limit && image.height <= raster_limit) return image;
  // The smaller ratio wins so that both sides fit: 1024 x 2048 gives min(0.5, 0.25) = 0.25, hence
  // 256 x 512.
  return resized(image, std::min(static_cast<double>(raster_limit) / image.width,
                                 static_cast<double>(raster_limit) / image.height));
}

decoded_image fit_to_width(const decoded_image& image, int width) {
  if (image.width == width) return image;
  return resized(image, static_cast<double>(width) / image.width);
}

raster_image threshold_to_dots(const decoded_image& image) {
  raster_image raster;
  raster.width = image.width;
  raster.height = image.height;
  raster.bytes_per_row = (image.width + 7) / 8;
  raster.bits.assign(static_cast<std::size_t>(raster.bytes_per_row) * image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    const int n = image.channels;
    const std::uint8_t* row = &image.pixels[static_cast<std::size_t>(y) * image.width * n];
    std::uint8_t* out = &raster.bits[static_cast<std::size_t>(y) * raster.bytes_per_row];
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = row + x * n;
      // Opaque grey needs no blending, and R = G = B = v gives (10000 v) / 10000 = v.
      unsigned grey = p[0];
      if (n == 4) {
        unsigned alpha = p[3];
        // Alpha 0 gives 255, blank paper, whatever the colour; black at alpha 128 gives 127, which
        // still prints as a dot.
        auto over_white = [alpha](unsigned c) { return (c * alpha + 255 * (255 - alpha)) / 255; };
        grey = (2126 * over_white(p[0]) + 7152 * over_white(p[1]) + 722 * over_white(p[2])) / 10000;
      }
      // Dot 10 lands in byte 1 as 0x80 >> 2 = 0x20. Unused bits at a row's end stay 0, so padding
      // prints nothing.
      if (grey <= 128) out[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return raster;
}

raster_image rasterise(const decoded_image& image, raster_fit fit) {
  // Zero or less selects the limit fit. fit_to_width may enlarge a picture and does not cap its
  // height.
  if (fit.full_width > 0) return threshold_to_dots(fit_to_width(image, fit.full_width));
  return threshold_to_dots(fit_to_raster_limit(image));
}

}  // namespace pdv::print

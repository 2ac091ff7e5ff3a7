// PNG encoding and decoding (libspng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "print/print_error.h"

namespace pdv::print {

// A decoded picture: 8-bit grey (channels 1) or 8-bit RGBA (channels 4).
struct decoded_image {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> pixels;  // width * height * channels, row by row from the top
};

// PNG bytes of an 8-bit RGB image of `width` x `height` read from `rgb` (rows of width*3 bytes).
// Pages are mostly white, so light compression keeps them small without costing time.
result<std::vector<std::uint8_t>> encode_png_rgb(const std::uint8_t* rgb, int width, int height);

// Same for 8-bit greyscale rows of `width` bytes.
result<std::vector<std::uint8_t>> encode_png_grey(const std::uint8_t* grey, int width, int height);

// Same for 8-bit RGBA rows of `width` * 4 bytes.
result<std::vector<std::uint8_t>> encode_png_rgba(const std::uint8_t* rgba, int width, int height);

// Decodes PNG bytes: opaque 8-bit greyscale stays grey (pages are written so, which keeps the
// read fast); every other colour type becomes 8-bit RGBA.
result<decoded_image> decode_png(const std::uint8_t* data, std::size_t size);

// Reads and decodes the PNG file at `path`.
result<decoded_image> read_png_file(const std::string& path);

}  // namespace pdv::print

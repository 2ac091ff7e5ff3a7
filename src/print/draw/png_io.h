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

// How hard PNG writing works at making the file small.
enum class png_compression {
  stored,  // no compression: fastest to write and read, about a byte per pixel and channel
  fast,    // zlib level 1: pages shrink about twentyfold for a few milliseconds more
};

// PNG bytes of an 8-bit RGB image of `width` x `height` read from `rgb` (rows of width*3 bytes).
// Pages are mostly white, so light compression keeps them small without costing time.
result<std::vector<std::uint8_t>> encode_png_rgb(const std::uint8_t* rgb, int width, int height);

// Same for 8-bit greyscale rows of `width` bytes.
result<std::vector<std::uint8_t>> encode_png_grey(
    const std::uint8_t* grey, int width, int height,
    png_compression compression = png_compression::fast);

// Same for 8-bit RGBA rows of `width` * 4 bytes.
result<std::vector<std::uint8_t>> encode_png_rgba(const std::uint8_t* rgba, int width, int height);

// Whether decoding checks the chunks' CRCs. Page files are read back moments after this process
// wrote them to a private file: their checks only cost time (about a third of a millisecond a
// page). zlib's Adler-32 is never checked.
enum class png_checks { verify, skip };

// Decodes PNG bytes: opaque 8-bit greyscale stays grey (pages are written so, which keeps the
// read fast); every other colour type becomes 8-bit RGBA.
result<decoded_image> decode_png(const std::uint8_t* data, std::size_t size,
                                 png_checks checks = png_checks::verify);

// Reads and decodes the PNG file at `path`.
result<decoded_image> read_png_file(const std::string& path,
                                    png_checks checks = png_checks::verify);

}  // namespace pdv::print

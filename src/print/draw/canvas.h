// The page canvas: 8-bit RGB, white background, drawn on in black.
#pragma once

#include <cstdint>
#include <vector>

namespace pdv::print {

// Rows a page canvas holds; a page is cut to its height when finished.
inline constexpr int canvas_height = 2000;

struct canvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3, row by row from the top

  std::uint8_t* pixel(int x, int y) { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
  const std::uint8_t* pixel(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// A white canvas `width` pixels wide and canvas_height high.
canvas new_canvas(int width, int height = canvas_height);

// Sets one pixel to black; pixels outside the canvas are skipped.
void put_black(canvas& page, int x, int y);

}  // namespace pdv::print

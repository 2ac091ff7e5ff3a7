// Page measures derived from the paper width, shared by the ticket and voucher layouts.
#pragma once

#include <cstdint>

namespace pdv::print {

struct page_geometry {
  int width = 0;       // W, pixels
  int line_step = 0;   // R, pixels
  int title_size = 0;  // pixel heights of the four text sizes
  int small_size = 0;
  int large_size = 0;
  int body_size = 0;
  int bottom_margin = 0;  // pixels below the footer line
  int qr_side = 0;        // W / 2
};

// 58 mm paper gives the narrow page (472 px); any other width the wide one (945 px).
page_geometry geometry_for(std::int64_t paper_width_mm);

}  // namespace pdv::print

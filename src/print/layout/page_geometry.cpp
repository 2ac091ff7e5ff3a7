/*
 * Fills all the page measures from one choice, 58 mm paper or not, and keeps no state.
 */
#include "print/layout/page_geometry.h"

namespace pdv::print {

page_geometry geometry_for(std::int64_t paper_width_mm) {
  bool narrow = paper_width_mm == 58;
  double scale = narrow ? 0.425 : 1.0;
  // Every measure truncates, as the layouts were designed.
  auto scaled = [scale](double base) { return static_cast<int>(base * scale); };
  page_geometry g;
  g.width = narrow ? 472 : 945;
  g.line_step = scaled(30);
  g.title_size = scaled(100);
  g.small_size = scaled(40);
  g.large_size = scaled(70);
  g.body_size = scaled(50);
  // Truncated before doubling: on narrow paper 25.5 becomes 25, which gives 50 px.
  g.bottom_margin = 2 * scaled(60);
  g.qr_side = g.width / 2;
  return g;
}

}  // namespace pdv::print

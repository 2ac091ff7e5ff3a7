/*
 * Parses the two embedded font files into faces ready for rendering. The first face that fails
 * ends the load, so a caller gets both faces or an error.
 */
#include "print/draw/fonts.h"

#include <cstddef>

namespace pdv::print {
namespace embedded {
// Constants at namespace scope have internal linkage by default; `extern` makes these names refer
// to data defined in another source file.
extern const unsigned char liberation_sans_regular[];
extern const std::size_t liberation_sans_regular_size;
extern const unsigned char liberation_sans_bold[];
extern const std::size_t liberation_sans_bold_size;
}  // namespace embedded

namespace {

result<font_face> parse_face(const unsigned char* data, std::size_t size) {
  font_face face;
  int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (size < 12 || offset < 0 || !stbtt_InitFont(&face.info, data, offset)) return missing_value();
  int line_gap = 0;
  stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &line_gap);
  // Descent is negative, so the difference is the full height: 1854 and -434 give 2288 font units.
  // A face without a positive height is refused.
  if (face.ascent - face.descent <= 0) return missing_value();
  return face;
}

}  // namespace

result<font_set> load_fonts() {
  auto regular =
      parse_face(embedded::liberation_sans_regular, embedded::liberation_sans_regular_size);
  if (!regular) return regular.error();
  auto bold = parse_face(embedded::liberation_sans_bold, embedded::liberation_sans_bold_size);
  if (!bold) return bold.error();
  return font_set{*regular, *bold};
}

}  // namespace pdv::print

/*
 * Decodes in one pass: the lead byte gives the length and first bits, each continuation byte adds
 * six more, and the value is checked before it is kept.
 */
#include "print/draw/utf8.h"

namespace pdv::print {

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    char32_t code = length == 1   ? lead
                    : length == 2 ? lead & 0x1F
                    : length == 3 ? lead & 0x0F
                                  : lead & 0x07;
    // Checked before the loop so that a sequence cut off by the end of the text is never read past
    // it.
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // Reject overlong forms, surrogates and values past U+10FFFF.
    static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (code < minimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
      valid = false;
    out.push_back(valid ? code : U'\uFFFD');
    // Skipping one byte after an error keeps what follows: C3 41 gives U+FFFD, then "A".
    i += valid ? length : 1;
  }
  return out;
}

}  // namespace pdv::print

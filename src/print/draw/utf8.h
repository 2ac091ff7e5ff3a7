// UTF-8 to code points for text drawing.
#pragma once

#include <string>
#include <string_view>

namespace pdv::print {

// Code points of `text`; each malformed sequence becomes U+FFFD, which the faces draw as their
// missing-character glyph.
std::u32string decode_utf8(std::string_view text);

}  // namespace pdv::print

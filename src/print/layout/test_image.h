// The test page's picture as built into the program (src/assets/images/check.png).
#pragma once

#include <cstdint>
#include <span>

namespace pdv::print {

// The PNG bytes; static data, valid for the life of the program.
std::span<const std::uint8_t> test_image_png();

}  // namespace pdv::print

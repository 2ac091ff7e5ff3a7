/*
 * Wraps the embedded PNG array and its separately defined length in a span, without copying the
 * bytes.
 */
#include "print/layout/test_image.h"

#include <cstddef>

namespace pdv::print {
namespace embedded {
extern const unsigned char test_image_check_png[];
extern const std::size_t test_image_check_png_size;
}  // namespace embedded

std::span<const std::uint8_t> test_image_png() {
  return {embedded::test_image_check_png, embedded::test_image_check_png_size};
}

}  // namespace pdv::print

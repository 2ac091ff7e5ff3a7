// Fitting pictures to the printer's 512 x 512 dots.
#include <gtest/gtest.h>

#include "print/draw/raster.h"

namespace pdv::print {
namespace {

struct fit_case {
  int width, height;
  int fitted_width, fitted_height;
};

class fit_test : public ::testing::TestWithParam<fit_case> {};

TEST_P(fit_test, keeps_proportions_within_512) {
  auto c = GetParam();
  decoded_image image{c.width, c.height, 1,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(c.width) * c.height, 0)};
  raster_image raster = rasterise(image);
  EXPECT_EQ(raster.width, c.fitted_width);
  EXPECT_EQ(raster.height, c.fitted_height);
  EXPECT_EQ(raster.bytes_per_row, (c.fitted_width + 7) / 8);
  // Every fitted dot is black, with the padding bits of each row left clear.
  int padding = raster.bytes_per_row * 8 - c.fitted_width;
  EXPECT_EQ(raster.bits.back(), static_cast<std::uint8_t>(0xFF << padding));
}

INSTANTIATE_TEST_SUITE_P(sizes, fit_test,
                         ::testing::Values(fit_case{945, 1672, 289, 512},  // wide ticket
                                           fit_case{472, 736, 328, 512},   // narrow ticket
                                           fit_case{945, 1102, 439, 512},  // wide voucher
                                           fit_case{600, 100, 512, 85},
                                           fit_case{512, 512, 512, 512}, fit_case{10, 2, 10, 2},
                                           fit_case{4000, 1, 512, 1}));

TEST(raster, nearest_neighbour_keeps_hard_edges) {
  // Left half black, right half white, 1024 wide: halves of 256 dots each after fitting.
  decoded_image image{1024, 4, 1, std::vector<std::uint8_t>(1024 * 4, 255)};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 512; ++x) image.pixels[y * 1024 + x] = 0;
  raster_image raster = rasterise(image);
  ASSERT_EQ(raster.width, 512);
  ASSERT_EQ(raster.height, 2);
  std::vector<std::uint8_t> row(64, 0);
  std::fill(row.begin(), row.begin() + 32, 0xFF);
  EXPECT_EQ(std::vector<std::uint8_t>(raster.bits.begin(), raster.bits.begin() + 64), row);
}

}  // namespace
}  // namespace pdv::print

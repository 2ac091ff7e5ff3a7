// Real-time status requests (DLE EOT n, n = 1 to 4) in a byte stream read in pieces. Printers
// answer them wherever they appear, raster data included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace virtual_printer {

class realtime_scanner {
 public:
  // For each request that ends in `data`: the offset just after it, and its n.
  std::vector<std::pair<std::size_t, std::uint8_t>> scan(const std::uint8_t* data,
                                                         std::size_t size) {
    std::vector<std::pair<std::size_t, std::uint8_t>> found;
    for (std::size_t k = 0; k < size; ++k) {
      const std::uint8_t b = data[k];
      if (m_matched == 2 && b >= 1 && b <= 4) {
        found.emplace_back(k + 1, b);
        m_matched = 0;
      } else if (b == 0x10) {
        m_matched = 1;
      } else {
        m_matched = m_matched == 1 && b == 0x04 ? 2 : 0;
      }
    }
    return found;
  }

 private:
  int m_matched = 0;  // 1 after DLE, 2 after DLE EOT
};

}  // namespace virtual_printer

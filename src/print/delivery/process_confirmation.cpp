/*
 * Builds the request that follows a page's bytes and picks its answers out of the printer's mixed
 * input. A half-read response is kept between calls to feed, so one split across two reads still
 * counts.
 */
#include "print/delivery/process_confirmation.h"

#include <algorithm>
#include <array>

namespace pdv::print {

bool confirms_processing(std::string_view model) {
  static constexpr std::array<std::string_view, 1> confirming = {"TM-T20X"};
  return std::find(confirming.begin(), confirming.end(), model) != confirming.end();
}

std::vector<std::uint8_t> process_id_request(std::size_t page) {
  // Page 123 goes out as the digits 0123 and page 12345 as 2345, since the ID has four places.
  const std::size_t id = page % 10000;
  return {0x1D,
          0x28,
          0x48,
          0x06,
          0x00,
          0x30,
          0x30,
          static_cast<std::uint8_t>('0' + id / 1000),
          static_cast<std::uint8_t>('0' + id / 100 % 10),
          static_cast<std::uint8_t>('0' + id / 10 % 10),
          static_cast<std::uint8_t>('0' + id % 10)};
}

void process_confirmations::feed(std::span<const std::uint8_t> bytes) {
  // A response starts with 37 22: no status byte is 0x37 (status bytes have bit 0 clear).
  for (const std::uint8_t b : bytes) {
    if (m_have == 0 && b != 0x37) continue;
    if (m_have == 1 && b != 0x22) {
      // A repeated 0x37 may itself open a response, so 37 37 22 is still recognised.
      m_have = b == 0x37 ? 1 : 0;
      continue;
    }
    m_partial[m_have++] = b;
    if (m_have < process_id_response_size) continue;
    m_have = 0;
    if (m_partial[6] != 0x00) continue;
    std::size_t page = 0;
    bool digits = true;
    for (int k = 2; k < 6; ++k) {
      digits = digits && m_partial[k] >= '0' && m_partial[k] <= '9';
      page = page * 10 + static_cast<std::size_t>(m_partial[k] - '0');
    }
    if (!digits) continue;
    m_response_bytes += process_id_response_size;
    // The maximum keeps the count from falling when a lower number arrives later.
    m_confirmed = std::max(m_confirmed, page);
  }
}

}  // namespace pdv::print

// Pages known to be on paper: ESC/POS's process ID response. After each page the printer is
// asked (GS ( H fn 48) to answer an ID once it has processed everything before the request;
// its answer (37 22 d1 d2 d3 d4 00) says the page is printed, where a TCP acknowledgement or a
// device write only says its bytes reached the printer's buffer, which a power loss empties.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pdv::print {

// Whether the catalogue model (the job's printer.model) answers process ID requests: Epson's
// TM-T20X. The others are treated as not confirming: their pages are known out only once the
// whole job ended well.
bool confirms_processing(std::string_view model);

// GS ( H 6 0 48 48 d1..d4 for the 1-based `page` (its number in four digits, modulo 10000).
std::vector<std::uint8_t> process_id_request(std::size_t page);

// Bytes in one process ID response.
inline constexpr std::size_t process_id_response_size = 7;

// Reads process ID responses out of what the printer sends, among status bytes.
class process_confirmations {
 public:
  // `first`: pages before the first page sent, known out already.
  explicit process_confirmations(std::size_t first = 0) : m_confirmed(first) {}
  // Takes the next bytes the printer sent.
  void feed(std::span<const std::uint8_t> bytes);
  // The highest page confirmed so far (or `first`).
  std::size_t confirmed() const { return m_confirmed; }
  // Bytes that belonged to responses (so not answers to status requests).
  std::size_t response_bytes() const { return m_response_bytes; }

 private:
  std::uint8_t m_partial[process_id_response_size] = {};
  std::size_t m_have = 0;
  std::size_t m_confirmed;
  std::size_t m_response_bytes = 0;
};

}  // namespace pdv::print

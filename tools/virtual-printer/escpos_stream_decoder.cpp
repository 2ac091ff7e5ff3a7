/*
 * Turns a byte stream that arrives in arbitrary pieces into printer items. feed() appends to
 * m_buffer and calls decode_one() until the bytes run out or it returns false. A false return has
 * consumed nothing and added no item, so the same bytes are tried again with more behind them.
 * Each true return moves m_pos on by at least one byte, which ends the loop. finish() belongs at
 * the end of the stream and leaves the decoder empty.
 */
#include "escpos_stream_decoder.h"

#include <cstdio>

namespace virtual_printer {
namespace {

// Refuse pictures no receipt printer could take, instead of waiting for gigabytes.
constexpr int max_bytes_per_row = 1024;
// 16 MiB; at the widest row of 1024 bytes (8192 dots) this allows 16384 rows.
constexpr std::size_t max_raster_bytes = 16u << 20;

std::string hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// Bytes from 0x80 up count as text too, so the result need not be valid UTF-8.
bool is_text_byte(std::uint8_t byte) {
  return byte >= 0x20 || byte == '\n' || byte == '\r' || byte == '\t';
}

}  // namespace

std::vector<decoded_item> escpos_stream_decoder::feed(const std::uint8_t* data, std::size_t size) {
  m_buffer.insert(m_buffer.end(), data, data + size);
  std::vector<decoded_item> out;
  while (m_pos < m_buffer.size() && decode_one(out)) {
  }
  // Keep only what is still undecoded.
  m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_pos));
  m_pos = 0;
  return out;
}

std::vector<decoded_item> escpos_stream_decoder::finish() {
  std::vector<decoded_item> out;
  // feed() stops only at an item that needs more bytes, so what is left begins with that item's
  // lead byte and is reported as one problem.
  if (m_buffer.size() > m_pos) {
    std::uint8_t first = m_buffer[m_pos];
    out.push_back(decode_problem{"truncated command starting with " + hex(first) + " (" +
                                 std::to_string(m_buffer.size() - m_pos) + " bytes left over)"});
  }
  m_buffer.clear();
  m_pos = 0;
  return out;
}

bool escpos_stream_decoder::decode_one(std::vector<decoded_item>& out) {
  const std::uint8_t* p = m_buffer.data() + m_pos;
  const std::size_t left = m_buffer.size() - m_pos;
  const std::uint8_t lead = p[0];

  if (is_text_byte(lead)) {
    // Text never waits for more: a run split between two feeds comes out as two items, which
    // page_recorder joins again.
    std::size_t n = 0;
    while (n < left && is_text_byte(p[n])) ++n;
    out.push_back(decoded_text{std::string(reinterpret_cast<const char*>(p), n)});
    m_pos += n;
    return true;
  }
  if (lead == 0x10) {
    // DLE EOT n: a status request, answered as it arrives (realtime_scanner); nothing to print.
    if (left < 3) return false;
    if (p[1] == 0x04) {
      m_pos += 3;
      return true;
    }
  }
  if (lead == 0x18) {
    out.push_back(decoded_command{"CAN"});
    m_pos += 1;
    return true;
  }
  if (lead == 0x1B) {
    if (left < 2) return false;
    if (p[1] == 0x40) {
      out.push_back(decoded_command{"ESC @"});
      m_pos += 2;
      return true;
    }
    if (p[1] == 0x61 || p[1] == 0x64) {
      if (left < 3) return false;
      out.push_back(
          decoded_command{std::string(p[1] == 0x61 ? "ESC a " : "ESC d ") + std::to_string(p[2])});
      m_pos += 3;
      return true;
    }
    if (p[1] == 0x70) {
      // ESC p m t1 t2: the pulse that opens a cash drawer on the drawer port.
      if (left < 5) return false;
      out.push_back(decoded_command{"ESC p " + std::to_string(p[2]) + " " + std::to_string(p[3]) +
                                    " " + std::to_string(p[4])});
      m_pos += 5;
      return true;
    }
    // The parameter count of an unknown command isn't known, so only two bytes are consumed and
    // whatever follows is decoded afresh.
    out.push_back(decode_problem{"unknown command ESC " + hex(p[1])});
    m_pos += 2;
    return true;
  }
  if (lead == 0x1D) {
    if (left < 2) return false;
    if (p[1] == 0x56) {
      if (left < 3) return false;
      std::uint8_t m = p[2];
      // These two modes carry one more byte: 1D 56 41 00 becomes "GS V 65 0", while other modes
      // end after three bytes.
      if (m == 65 || m == 66) {
        if (left < 4) return false;
        out.push_back(
            decoded_command{"GS V " + std::to_string(m) + " " + std::to_string(p[3]), true});
        m_pos += 4;
      } else {
        out.push_back(decoded_command{"GS V " + std::to_string(m), true});
        m_pos += 3;
      }
      return true;
    }
    if (p[1] == 0x76) {
      if (left < 3) return false;
      if (p[2] != 0x30) {
        out.push_back(decode_problem{"unknown command GS v " + hex(p[2])});
        m_pos += 3;
        return true;
      }
      if (left < 8) return false;
      int bytes_per_row = p[4] | (p[5] << 8);
      int rows = p[6] | (p[7] << 8);
      // Widened before multiplying, because 65535 x 65535 does not fit in an int. For example, 48
      // 00 2C 01 gives 72 bytes x 300 rows = 21600 bytes, complete once 21608 are buffered.
      std::size_t size = static_cast<std::size_t>(bytes_per_row) * rows;
      if (bytes_per_row > max_bytes_per_row || size > max_raster_bytes) {
        out.push_back(decode_problem{"GS v 0 too large: " + std::to_string(bytes_per_row) +
                                     " bytes x " + std::to_string(rows) + " rows, skipped"});
        m_pos += 8;
        return true;
      }
      if (left < 8 + size) return false;
      // Copies exactly bytes_per_row * rows bytes, which stack_images relies on when indexing; the
      // copy also outlives the erase in feed().
      raster_block block{bytes_per_row, rows, std::vector<std::uint8_t>(p + 8, p + 8 + size)};
      out.push_back(decoded_command{"GS v 0 " + std::to_string(p[3]) + " " +
                                    std::to_string(bytes_per_row) + "x" + std::to_string(rows)});
      out.push_back(std::move(block));
      m_pos += 8 + size;
      return true;
    }
    if (p[1] == 0x28 && left >= 3 && p[2] == 0x48) {
      // GS ( H pL pH fn m d1..d4: only the process ID request (fn 48, m 48) is known.
      if (left < 5) return false;
      const std::size_t length = p[3] | (p[4] << 8);
      if (left < 5 + length) return false;
      // The length is tested first, since with a shorter one p[5] and p[6] may lie past the
      // buffered bytes. The ID is taken by count because it may contain zero bytes.
      if (length == 6 && p[5] == 0x30 && p[6] == 0x30)
        out.push_back(process_id_request{std::string(reinterpret_cast<const char*>(p + 7), 4)});
      else
        out.push_back(decode_problem{"unknown command GS ( H of " + std::to_string(length)});
      m_pos += 5 + length;
      return true;
    }
    out.push_back(decode_problem{"unknown command GS " + hex(p[1])});
    m_pos += 2;
    return true;
  }
  out.push_back(decode_problem{"unknown byte " + hex(lead)});
  m_pos += 1;
  return true;
}

}  // namespace virtual_printer

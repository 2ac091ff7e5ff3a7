// Incremental decoder of the ESC/POS subset the terminal sends; tolerant of anything else.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace virtual_printer {

struct raster_block {
  int bytes_per_row = 0;
  int rows = 0;
  std::vector<std::uint8_t> bits;  // rows top to bottom, leftmost dot in the high bit
};

// One decoded item: a command (with its name for the log), a picture, text, or a complaint.
struct decoded_command {
  std::string name;  // e.g. "ESC a 1", "CAN", "GS V 65 0"
  bool is_cut = false;
};
// GS ( H fn 48 m 48 d1..d4: answer the process ID d1..d4 once everything before it is processed.
struct process_id_request {
  std::string id;  // the four bytes d1..d4
};
struct decoded_text {
  std::string bytes;
};
struct decode_problem {
  std::string message;
};
using decoded_item =
    std::variant<decoded_command, raster_block, decoded_text, decode_problem, process_id_request>;

class escpos_stream_decoder {
 public:
  // Takes the next bytes of the stream and answers every item now complete, in order.
  std::vector<decoded_item> feed(const std::uint8_t* data, std::size_t size);
  // The stream ended: answers a problem when a command was cut short.
  std::vector<decoded_item> finish();

 private:
  // Decodes one item at m_buffer[m_pos]; false when more bytes are needed.
  bool decode_one(std::vector<decoded_item>& out);

  std::vector<std::uint8_t> m_buffer;
  std::size_t m_pos = 0;
};

}  // namespace virtual_printer

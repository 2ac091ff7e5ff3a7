/*
 * Sends a request to the printer and picks the one byte that answers it. Input already waiting is
 * dropped before the write, so the bytes that follow can be counted: `skip` of them are passed
 * over and the next is the answer. One deadline covers the whole wait until then.
 */
#include "print/transport/byte_exchange.h"

#include <algorithm>

namespace pdv::print {

std::size_t drop_pending_input(printer_connection& connection) {
  std::size_t dropped = 0;
  std::uint8_t sink[512];
  for (;;) {
    auto got = connection.read_some(sink, printer_connection::clock::now());
    if (!got || *got == 0) return dropped;
    dropped += *got;
  }
}

result<std::optional<std::uint8_t>> request_byte(printer_connection& connection,
                                                 std::span<const std::uint8_t> request,
                                                 std::chrono::milliseconds bound, std::size_t skip,
                                                 std::chrono::milliseconds settle) {
  using clock = printer_connection::clock;
  drop_pending_input(connection);
  if (auto written = connection.write_all(request); !written) return written.error();
  auto deadline = clock::now() + bound;
  std::optional<std::uint8_t> last;
  bool answered = false;
  for (;;) {
    std::uint8_t got[64];
    // Only as many as still owed plus the answer: later bytes belong to nobody yet.
    auto count = connection.read_some(std::span(got, std::min(sizeof got, skip + 1)), deadline);
    if (!count) return count.error();
    if (*count == 0) return last;
    last = got[*count - 1];
    if (!answered && *count > skip) {
      if (settle.count() <= 0) return last;
      answered = true;
    }
    // With skip 2 and two bytes read, skip becomes 0 and the next read asks for one byte, the
    // answer. After that, each later byte replaces it and renews the settle time.
    skip = answered ? 0 : skip - *count;
    // Once answered, only bytes that keep coming are still read.
    if (answered) deadline = clock::now() + settle;
  }
}

}  // namespace pdv::print

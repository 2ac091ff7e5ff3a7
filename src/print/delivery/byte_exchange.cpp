#include "print/delivery/byte_exchange.h"

#include <algorithm>

namespace pdv::print {
namespace {

using clock = printer_connection::clock;

}  // namespace

result<std::optional<std::uint8_t>> request_byte(printer_connection& connection,
                                                 std::span<const std::uint8_t> request,
                                                 std::chrono::milliseconds bound, std::size_t skip,
                                                 std::chrono::milliseconds settle) {
  drop_pending_input(connection);
  if (auto written = connection.write_all(request); !written) return written.error();
  const auto started = clock::now();
  auto deadline = started + bound;
  // The settling never takes longer than the answer may: bytes that keep coming end it there.
  const auto latest = started + 2 * bound;
  const std::size_t byte_limit = skip + 1 + unasked_bytes_limit;
  std::size_t read = 0;
  std::optional<std::uint8_t> last;
  bool answered = false;
  for (;;) {
    if (read >= byte_limit) return failure(failure_cause::flooding);
    std::uint8_t got[64];
    // Only as many as still owed plus the answer: later bytes belong to nobody yet.
    auto count = connection.read_some(std::span(got, std::min(sizeof got, skip + 1)), deadline);
    if (!count) return count.error();
    if (*count == 0) return last;
    read += *count;
    last = got[*count - 1];
    if (!answered && *count > skip) {
      if (settle.count() <= 0) return last;
      answered = true;
    }
    skip = answered ? 0 : skip - *count;
    // Once answered, only bytes that keep coming are still read.
    if (answered) deadline = std::min(clock::now() + settle, latest);
  }
}

}  // namespace pdv::print

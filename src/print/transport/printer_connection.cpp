/*
 * Reads the time bounds from the environment and clears out input that no caller is waiting for.
 */
#include "print/transport/printer_connection.h"

#include <algorithm>
#include <cstdlib>

namespace pdv::print {
namespace {

using std::chrono::milliseconds;

milliseconds bound_from_environment(const char* name, milliseconds fallback) {
  const char* text = std::getenv(name);
  if (!text) return fallback;
  char* end = nullptr;
  long long value = std::strtoll(text, &end, 10);
  // The whole text must be a positive number: "250" gives 250 ms, while "250ms", "0" and an empty
  // text keep the fallback.
  if (end == text || *end != '\0' || value <= 0) return fallback;
  return milliseconds(value);
}

}  // namespace

printer_timeouts printer_timeouts::from_environment() {
  printer_timeouts bounds;
  bounds.connect = bound_from_environment("PDV_PRINTER_CONNECT_MS", bounds.connect);
  bounds.stall = bound_from_environment("PDV_PRINTER_STALL_MS", bounds.stall);
  bounds.close_wait = bound_from_environment("PDV_PRINTER_CLOSE_WAIT_MS", bounds.close_wait);
  bounds.settle = bound_from_environment("PDV_PRINTER_SETTLE_MS", bounds.settle);
  return bounds;
}

std::size_t drop_pending_input(printer_connection& connection) {
  using clock = printer_connection::clock;
  const auto give_up = clock::now() + unasked_time_limit;
  std::size_t dropped = 0;
  std::uint8_t sink[512];
  // Both limits are checked before a read, not within it, so the total can pass the byte limit by
  // up to 511: 4095 bytes dropped still allow one more read of 512.
  while (dropped < unasked_bytes_limit && clock::now() < give_up) {
    auto got = connection.read_some(sink, clock::now());
    if (!got || *got == 0) break;
    dropped += *got;
  }
  return dropped;
}

}  // namespace pdv::print

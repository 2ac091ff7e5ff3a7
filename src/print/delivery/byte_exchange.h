// Short exchanges with a printer over any connection: a request answered by one byte, and the
// bytes it sends that nobody asked for.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "print/print_error.h"
#include "print/transport/printer_connection.h"

namespace pdv::print {

// Writes `request` and answers the reply byte, skipping the first `skip` bytes that arrive
// (answers the printer owes for earlier requests). When fewer than `skip` + 1 bytes arrive
// within `bound`, answers the last byte that did arrive, or nothing when none did. With
// `settle`, bytes that follow within `settle` of each other are read too and the last one is
// the answer: a printer answers in order, so bytes it sent on its own come before it. Whatever
// the printer sends, it ends within 2 x `bound`, and with failure_cause::flooding once a few
// kilobytes more than expected came.
result<std::optional<std::uint8_t>> request_byte(
    printer_connection& connection, std::span<const std::uint8_t> request,
    std::chrono::milliseconds bound, std::size_t skip = 0,
    std::chrono::milliseconds settle = std::chrono::milliseconds(0));

}  // namespace pdv::print

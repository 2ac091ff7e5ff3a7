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

// Answer to a printer that sends bytes without end instead of answering a status request.
inline constexpr const char* flooding_text =
    "A impressora enviou dados sem parar em vez de responder. Desligue e ligue a impressora e "
    "imprima novamente.";

// Writes `request` and answers the reply byte, skipping the first `skip` bytes that arrive
// (answers the printer owes for earlier requests). When fewer than `skip` + 1 bytes arrive
// within `bound`, answers the last byte that did arrive, or nothing when none did. With
// `settle`, bytes that follow within `settle` of each other are read too and the last one is
// the answer: a printer answers in order, so bytes it sent on its own come before it. Whatever
// the printer sends, it ends within 2 x `bound`, and with flooding_text once a few kilobytes
// more than expected came.
result<std::optional<std::uint8_t>> request_byte(
    printer_connection& connection, std::span<const std::uint8_t> request,
    std::chrono::milliseconds bound, std::size_t skip = 0,
    std::chrono::milliseconds settle = std::chrono::milliseconds(0));

}  // namespace pdv::print

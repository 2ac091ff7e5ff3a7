// The cash drawer on a printer's drawer port: it opens on one ESC/POS pulse, sent before a cash
// sale's pages or on its own (open_drawer).
#pragma once

#include <array>
#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

#include "print/print_error.h"
#include "print/transport/printer_connection.h"
#include "print/delivery/silent_printers.h"

namespace pdv::print {

// ESC p 0 25 250: a pulse on pin 2 of the drawer port, 50 ms on and 500 ms off.
inline constexpr std::array<std::uint8_t, 5> drawer_pulse = {0x1B, 0x70, 0x00, 0x19, 0xFA};

// Asks the printer's status (skipped for a printer `silent` knows to give none, and remembered
// when it gives none now), then sends the pulse alone and waits until the printer took it. An
// offline printer or one in error is refused with its text; one out of paper or with its cover
// open still opens its drawer.
status send_drawer_pulse(printer_connection& connection, silent_printers& silent,
                         const std::string& address);

// One open_drawer command (`payload`: the JSON text of {printer}) through a print service of its
// own: "OK" or the error text.
std::string open_drawer(std::string_view payload, std::stop_token stop = {});

}  // namespace pdv::print

// What an ESC/POS printer tells of itself (real-time status, DLE EOT n).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "print/print_error.h"
#include "print/transport/printer_connection.h"

namespace pdv::print {

// How long a printer may take to answer one status request before it counts as giving none.
inline constexpr std::chrono::milliseconds status_bound{500};

enum class printer_state {
  ready,
  paper_low,    // prints; the operator is warned
  paper_out,    // DLE EOT 2 bit 5 or DLE EOT 4 bits 5-6
  cover_open,   // DLE EOT 2 bit 2
  failed,       // DLE EOT 1 bit 3 (offline) or DLE EOT 2 bit 6 (error)
  no_status,    // answered no status request within status_bound
  unreachable,  // no connection
};

// The bytes answered to DLE EOT 1, 2 and 4.
struct status_answers {
  std::uint8_t printer = 0x12;
  std::uint8_t offline_cause = 0x12;
  std::uint8_t paper_sensor = 0x12;
};

printer_state state_of(const status_answers& answers);

// The state's name for the page: "ready", "paper_low", "paper_out", "cover_open", "error",
// "no_status", "unreachable".
std::string_view state_name(printer_state state);

// The cause for a state that stops a print before anything is sent; none for other states.
failure_cause refusal_cause(printer_state state);

// True when DLE EOT 2's answer says printing stopped at the paper's end.
inline bool stopped_by_paper_end(std::uint8_t offline_cause) {
  return (offline_cause & 0x20) != 0;
}

// How many status requests (10 04 n, n = 1 to 4) a printer sees in `bytes`: printers answer them
// even inside raster data, so a job may be owed that many unrequested bytes.
std::size_t status_requests_in(std::span<const std::uint8_t> bytes);

// Asks DLE EOT 1, 2 and 4 in turn, each waiting for its byte. Nothing when one is not answered
// within `bound`; a failure when the connection fails or a stop is requested.
result<std::optional<status_answers>> ask_status(printer_connection& connection,
                                                 std::chrono::milliseconds bound = status_bound);

// Asks DLE EOT 2 after a job's bytes were taken. The job held `requests_in_job` status requests
// and the connection had received `received_before_job` bytes when the job started: answers the
// printer still owes for those are skipped. Nothing when no byte arrives within `bound`.
result<std::optional<std::uint8_t>> ask_offline_cause(
    printer_connection& connection, std::size_t requests_in_job, std::size_t received_before_job,
    std::chrono::milliseconds bound = status_bound);

}  // namespace pdv::print

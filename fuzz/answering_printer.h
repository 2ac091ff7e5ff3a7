// Network printers on loopback for the print-path fuzzer: one that answers as an ESC/POS printer
// does (real-time status, process ID responses) in the state the input picks, and one that never
// answers. Each process has its own pair of addresses (printers listen on port 9100), so
// parallel fuzzing jobs do not meet.
#pragma once

#include <cstdint>
#include <string>

namespace fuzz {

// What the answering printer does with the next connection.
enum class printer_behaviour : std::uint8_t {
  ready,
  paper_low,
  paper_out,
  cover_open,
  failed,      // offline and in error
  paper_ends,  // ready before the job, its paper ended by the status request after it
  resets,      // hangs up with a reset once a few kilobytes arrived
  silent,      // the job goes to the printer that never answers
};

struct printer_choice {
  printer_behaviour behaviour = printer_behaviour::ready;
  bool confirms = true;  // answers process ID requests (GS ( H fn 48)
};

// Starts both printers' threads; aborts when a listener cannot be had.
void start_printers();

// The printer a job about to be sent should reach, set up to behave as `choice` says; answers
// its address.
std::string choose_printer(printer_choice choice);

}  // namespace fuzz

/*
 * Keeps one simulated printer condition and turns it into status bytes, page outcomes and control
 * replies. Control lines set the condition or a page count; take_page() spends that count and,
 * once it is used up, switches the condition to paper_out, which answer() then reports. Setting a
 * state clears the count, so a "paper-out-after" line has to follow the "state" line, not precede
 * it.
 */
#include "printer_condition.h"

#include <sstream>

namespace virtual_printer {
namespace {

// Bits 1 and 4 are always on in every status byte.
constexpr std::uint8_t fixed_bits = 0x12;
constexpr std::uint8_t offline = 0x08;            // DLE EOT 1
constexpr std::uint8_t cover_open = 0x04;         // DLE EOT 2
constexpr std::uint8_t stopped_paper_end = 0x20;  // DLE EOT 2
constexpr std::uint8_t near_end = 0x0C;           // DLE EOT 4
constexpr std::uint8_t paper_end = 0x60;          // DLE EOT 4

}  // namespace

std::optional<condition> condition_named(const std::string& name) {
  if (name == "ready") return condition::ready;
  if (name == "paper-low") return condition::paper_low;
  if (name == "paper-out") return condition::paper_out;
  if (name == "cover-open") return condition::cover_open;
  if (name == "offline") return condition::offline;
  if (name == "silent") return condition::silent;
  return std::nullopt;
}

// Builds all three bytes, then picks one by n, so they agree with each other: paper_out gives
// 0x1A, 0x32 and 0x72 for n = 1, 2 and 4. Any other n gets 0x12 unless silent.
std::optional<std::uint8_t> printer_condition::answer(std::uint8_t n) const {
  std::uint8_t printer = fixed_bits, cause = fixed_bits, paper = fixed_bits;
  switch (m_now) {
    case condition::ready:
      break;
    case condition::silent:
      return std::nullopt;
    case condition::paper_low:
      paper |= near_end;
      break;
    case condition::paper_out:
      printer |= offline;
      cause |= stopped_paper_end;
      paper |= paper_end;
      break;
    case condition::cover_open:
      printer |= offline;
      cause |= cover_open;
      break;
    case condition::offline:
      printer |= offline;
      break;
  }
  if (n == 1) return printer;
  if (n == 2) return cause;
  if (n == 4) return paper;
  return fixed_bits;
}

bool printer_condition::take_page() {
  // Comes before the count, so a count set while paper is out is not spent.
  if (m_now == condition::paper_out) return false;
  if (m_pages_left) {
    if (*m_pages_left <= 0) {
      run_out();
      return false;
    }
    // A printer that keeps its input stops at the end of its last page, before reading on.
    if (--*m_pages_left == 0 && m_holds_at_paper_end) run_out();
  }
  return true;
}

void printer_condition::run_out() {
  // Assigned directly because set() would clear m_ran_out, which holding_input() needs. A "state
  // paper-out" line goes through set() and so never holds input.
  m_now = condition::paper_out;
  m_pages_left.reset();
  m_ran_out = true;
}

bool printer_condition::set_paper_end(const std::string& mode) {
  if (mode != "drop" && mode != "hold") return false;
  m_holds_at_paper_end = mode == "hold";
  return true;
}

std::string printer_condition::apply_control(const std::string& line) {
  std::istringstream words(line);
  std::string verb, value;
  words >> verb >> value;
  if (verb == "state") {
    auto named = condition_named(value);
    if (!named) return "unknown state " + value;
    set(*named);
    return "ok";
  }
  if (verb == "power-loss") {
    m_power_loss = true;
    return "ok";
  }
  if (verb == "confirms") {
    if (value != "on" && value != "off") return "confirms on or off, not " + value;
    m_confirms = value == "on";
    return "ok";
  }
  if (verb == "paper-end") return set_paper_end(value) ? "ok" : "unknown paper end " + value;
  if (verb == "paper-out-after" || verb == "page-ms" || verb == "input-buffer") {
    try {
      // Throws on empty, non-numeric or out-of-range values, which all get the reply below.
      int number = std::stoi(value);
      if (number < 0) return "negative " + verb;
      if (verb == "page-ms")
        set_page_ms(number);
      else if (verb == "input-buffer")
        set_input_buffer(static_cast<std::size_t>(number));
      else
        run_out_after(number);
      return "ok";
    } catch (...) {
      return "not a number: " + value;
    }
  }
  return "unknown request " + verb;
}

}  // namespace virtual_printer

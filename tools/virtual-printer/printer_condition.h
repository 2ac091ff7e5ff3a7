// What the virtual printer says of itself when asked (DLE EOT n), and its paper.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace virtual_printer {

enum class condition { ready, paper_low, paper_out, cover_open, offline, silent };

// The condition named by `name` ("ready", "paper-low", "paper-out", "cover-open", "offline",
// "silent"); nothing for another name.
std::optional<condition> condition_named(const std::string& name);

// Shared by every connection of the printer.
class printer_condition {
 public:
  // The byte answered to DLE EOT n, or nothing (a silent printer answers nothing).
  std::optional<std::uint8_t> answer(std::uint8_t n) const;

  // A cut page is about to come out: false when there is no paper (the page is lost). Counts
  // down the pages left before the paper runs out, when that was set.
  bool take_page();

  // The paper ran out under a printer that keeps its input: until the paper is back ("state
  // ready" or any other state), it takes no more bytes and prints nothing, so what its host
  // sends waits in the buffers.
  bool holding_input() const { return m_holds_at_paper_end && m_ran_out; }
  bool holds_at_paper_end() const { return m_holds_at_paper_end; }

  void set(condition now) {
    m_now = now;
    m_pages_left.reset();
    m_ran_out = false;
  }
  // The paper runs out after `pages` more pages.
  void run_out_after(int pages) { m_pages_left = pages; }
  // What happens when the paper runs out mid-job: "drop" (it keeps reading and loses each page
  // that has no paper) or "hold" (it stops taking bytes, as a real thermal printer does, and
  // prints what it kept once the paper is back).
  bool set_paper_end(const std::string& mode);
  // How long printing one page takes, in milliseconds (a slow printer reads its input slowly).
  void set_page_ms(int ms) { m_page_ms = ms; }
  int page_ms() const { return m_page_ms; }

  // Bytes read from a connection but not yet printed, at most (0: printed as they are read).
  // A power loss empties it.
  void set_input_buffer(std::size_t bytes) { m_input_buffer = bytes; }
  std::size_t input_buffer() const { return m_input_buffer; }
  // Whether it answers GS ( H process ID requests once it has printed what came before them.
  void set_confirms(bool on) { m_confirms = on; }
  bool confirms() const { return m_confirms; }
  // A power loss was asked for (control "power-loss"): answered once, by the main loop.
  bool take_power_loss() { return std::exchange(m_power_loss, false); }

  // Applies one control line ("state paper-out", "paper-out-after 3", "paper-end hold",
  // "page-ms 100", "input-buffer 65536", "confirms on|off", "power-loss"); answers "ok" or what
  // was wrong.
  std::string apply_control(const std::string& line);

 private:
  void run_out();

  condition m_now = condition::ready;
  std::optional<int> m_pages_left;
  bool m_holds_at_paper_end = false;
  bool m_ran_out = false;  // while out of paper, from a count that ran down
  int m_page_ms = 0;
  std::size_t m_input_buffer = 0;
  bool m_confirms = true;
  bool m_power_loss = false;
};

}  // namespace virtual_printer

// One TCP connection to a network printer; carries bytes and knows nothing of ESC/POS.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "print/print_error.h"

namespace pdv::print {

// Network printers listen here whatever the job's connection parameters say.
inline constexpr std::uint16_t printer_port = 9100;

// How long a printer may keep us waiting. Each bound is a whole number of milliseconds.
struct printer_timeouts {
  // To have the connection accepted, over every address the name resolves to.
  std::chrono::milliseconds connect{5000};
  // Without the printer taking a single byte, while bytes are still on their way.
  std::chrono::milliseconds stall{10000};
  // After the printer took the last byte, for it to close its side (or reset) in answer to ours.
  std::chrono::milliseconds close_wait{3000};

  // The defaults above, each replaced by PDV_PRINTER_CONNECT_MS, PDV_PRINTER_STALL_MS or
  // PDV_PRINTER_CLOSE_WAIT_MS when set to a positive number (tests shorten them).
  static printer_timeouts from_environment();
};

// Answer texts of a printer that misbehaves; the numbers are the bounds in seconds.
std::string connect_timeout_text(std::chrono::milliseconds bound);
std::string stalled_text(std::chrono::milliseconds bound);
inline constexpr const char* send_failed_text = "Falha ao enviar os dados para a impressora.";
inline constexpr const char* reset_text =
    "A impressora encerrou a conexão antes de receber todos os dados. Verifique a impressora "
    "e imprima novamente.";
inline constexpr const char* cancelled_text = "Impressão cancelada.";
// Answers naming the printer's address, for a name that does not resolve, a refused connection,
// and a printer the network cannot reach.
std::string unresolved_text(const std::string& host);
std::string refused_text(const std::string& host);
std::string unreachable_text(const std::string& host);

class tcp_printer_connection {
 public:
  struct options {
    std::uint16_t port = printer_port;
    printer_timeouts timeouts = printer_timeouts::from_environment();
    // Every wait ends early, with a failure, once a stop is requested (the application closing).
    std::stop_token stop;
  };

  // Resolves `host` and tries each address in turn until one accepts, within the connect bound
  // for the lookup and all of them. A failure naming `host` when it does not resolve, refuses or
  // cannot be reached; the connect-timeout text when the bound passes first.
  static result<tcp_printer_connection> open(const std::string& host, options opts);
  static result<tcp_printer_connection> open(const std::string& host) { return open(host, {}); }

  tcp_printer_connection(tcp_printer_connection&& other) noexcept;
  tcp_printer_connection& operator=(tcp_printer_connection&& other) noexcept;
  tcp_printer_connection(const tcp_printer_connection&) = delete;
  tcp_printer_connection& operator=(const tcp_printer_connection&) = delete;
  ~tcp_printer_connection();

  // Hands all of `bytes` to the system. Fails when the printer is gone, or takes nothing for
  // the stall bound while bytes wait. While it waits, `taken` is told as in wait_until_taken.
  status write_all(std::span<const std::uint8_t> bytes,
                   const std::function<void(std::size_t)>& taken = {});

  // Ends our side of the connection and waits until the printer has taken every byte: success
  // when it closes its side, or keeps it open past the close-wait bound with nothing left
  // unacknowledged; a failure when it resets, or stops taking bytes for the stall bound.
  status finish();

  // Reads and drops every byte the printer has sent so far (status bytes nobody waits for);
  // answers how many. Never waits.
  std::size_t drop_pending_input();

  // Writes `request` and answers the reply byte, skipping the first `skip` bytes that arrive
  // (answers the printer owes for earlier requests). When fewer than `skip` + 1 bytes arrive
  // within `bound`, answers the last byte that did arrive, or nothing when none did. With
  // `settle`, bytes that follow within `settle` of each other are read too and the last one is
  // the answer: a printer answers in order, so bytes it sent on its own come before it.
  result<std::optional<std::uint8_t>> request_byte(
      std::span<const std::uint8_t> request, std::chrono::milliseconds bound, std::size_t skip = 0,
      std::chrono::milliseconds settle = std::chrono::milliseconds(0));

  // Waits until the printer has acknowledged every byte written so far, reading and dropping
  // what it sends meanwhile (counted in received_bytes()). `taken` is told how many of the
  // bytes written since the connection opened have been acknowledged, as that grows. Fails
  // when the printer takes nothing for the stall bound, or goes away.
  status wait_until_taken(const std::function<void(std::size_t)>& taken = {});

  // Bytes written since the connection opened, and bytes read and dropped meanwhile.
  std::size_t written_bytes() const { return m_written; }
  std::size_t received_bytes() const { return m_received; }

  // The socket, for callers that need to watch it.
  int native_handle() const { return m_fd; }

 private:
  tcp_printer_connection(int fd, printer_timeouts timeouts, std::stop_token stop)
      : m_fd(fd), m_timeouts(timeouts), m_stop(std::move(stop)) {}

  int m_fd = -1;
  printer_timeouts m_timeouts;
  std::stop_token m_stop;
  std::size_t m_written = 0;
  std::size_t m_received = 0;
};

}  // namespace pdv::print

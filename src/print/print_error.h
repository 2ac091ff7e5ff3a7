// Failures of the printing stages, carried as values up to the command wrapper.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>

#include "app/result.h"

namespace pdv::print {

enum class error_kind {
  // A description followed by the underlying error's text; answered from what follows "error:".
  detailed,
  // A fixed message answered as it stands.
  plain,
  // Anything else; answered with the generic unexpected-error text.
  other,
};

// What stopped a print, as the stage that saw it reports it. The stages name causes only;
// answer_text() words them for the operator, in one place.
enum class failure_cause {
  none,  // the error carries its own message (kind above)
  cancelled,
  stalled,  // bound: the stall bound
  send_failed,
  connection_reset,
  flooding,
  connect_timeout,  // bound: the connect bound
  unresolved,       // subject: the printer's name
  refused,          // subject: the printer's address
  unreachable,      // subject: the printer's address
  usb_gone,         // subject: the device
  usb_permission,   // subject: the device
  usb_busy,         // subject: the device
  not_usb_printer,  // subject: the address
  no_usb_printer,
  unsupported_connection,
  unreadable_page,
  paper_out,
  cover_open,
  printer_failed,
  paper_ran_out,  // taken of total pages
  unconfirmed,    // taken: pages known printed of total
};

struct print_error {
  error_kind kind = error_kind::other;
  std::string message;
  failure_cause cause = failure_cause::none;
  // The cause's particulars, where it has them.
  std::string subject;
  std::chrono::milliseconds bound{0};
  std::size_t taken = 0;
  std::size_t total = 0;
};

inline print_error failure(failure_cause cause, std::string subject = {}) {
  print_error error;
  error.kind = error_kind::plain;
  error.cause = cause;
  error.subject = std::move(subject);
  return error;
}
inline print_error failure_after(failure_cause cause, std::chrono::milliseconds bound) {
  print_error error = failure(cause);
  error.bound = bound;
  return error;
}

// Fixed text of a required job member that is missing or of the wrong JSON type.
inline constexpr const char* missing_value_text = "Missing or invalid required value";

inline print_error error_of(error_kind kind, std::string message) {
  print_error error;
  error.kind = kind;
  error.message = std::move(message);
  return error;
}
inline print_error missing_value() {
  return error_of(error_kind::plain, missing_value_text);
}
inline print_error detailed_error(std::string message) {
  return error_of(error_kind::detailed, std::move(message));
}
inline print_error plain_error(std::string message) {
  return error_of(error_kind::plain, std::move(message));
}

// A value or the failure that prevented it: the host's result with the engine's error.
template <typename T>
using result = pdv::result<T, print_error>;

struct ok_t {};
using status = result<ok_t>;
inline status success() {
  return ok_t{};
}

}  // namespace pdv::print

// Failures of the printing stages, carried as values up to the command wrapper.
#pragma once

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

struct print_error {
  error_kind kind = error_kind::other;
  std::string message;
};

// Fixed text of a required job member that is missing or of the wrong JSON type.
inline constexpr const char* missing_value_text = "Missing or invalid required value";

inline print_error missing_value() {
  return {error_kind::plain, missing_value_text};
}
inline print_error detailed_error(std::string message) {
  return {error_kind::detailed, std::move(message)};
}
inline print_error plain_error(std::string message) {
  return {error_kind::plain, std::move(message)};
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

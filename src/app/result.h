// Errors as values: an operation answers its result or an error text, never throws.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace pdv {

// The failure side of a result: a text meant for a log line or a rejection.
struct error {
  std::string message;
};

inline error fail(std::string message) {
  return error{std::move(message)};
}

// Holds either a T or an error.
template <class T>
class result {
 public:
  result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
  result(error failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return m_state.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(m_state); }
  const T& value() const& { return std::get<0>(m_state); }
  T&& value() && { return std::get<0>(std::move(m_state)); }
  const std::string& error_text() const { return std::get<1>(m_state).message; }

 private:
  std::variant<T, error> m_state;
};

// A result that carries nothing on success.
using status = result<std::monostate>;
inline status ok() {
  return std::monostate{};
}

}  // namespace pdv

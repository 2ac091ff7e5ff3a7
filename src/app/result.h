// Errors as values: an operation answers its result or an error, never throws. One result type
// for the whole host; the printing engine carries its own error kind (print/print_error.h).
#pragma once

#include <string>
#include <type_traits>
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

// Holds either a T or an E (an error text unless said otherwise).
template <class T, class E = error>
class result {
 public:
  result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
  result(E failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return m_state.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(m_state); }
  const T& value() const& { return std::get<0>(m_state); }
  T&& value() && { return std::get<0>(std::move(m_state)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const E& error() const { return std::get<1>(m_state); }
  const std::string& error_text() const requires std::is_same_v<E, pdv::error> {
    return error().message;
  }

 private:
  std::variant<T, E> m_state;
};

// A result that carries nothing on success.
using status = result<std::monostate>;
inline status ok() {
  return std::monostate{};
}

}  // namespace pdv

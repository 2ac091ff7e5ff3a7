#include "print/job/json_values.h"

#include <algorithm>
#include <limits>

#include "bridge/json_depth.h"

namespace pdv::print {

result<json> parse_json(std::string_view text) {
  // Checked on the text: freeing or printing a value nested this deep would overflow the stack.
  if (json_nesting_exceeds(text)) return plain_error(too_deep_text());
  // Parse without exceptions; the library's message is not passed on since it quotes the input.
  json value = json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return detailed_error("Invalid JSON payload");
  return value;
}

const json& member(const json& value, std::string_view key) {
  static const json null_value;  // immutable: the shared answer for every absent member
  if (!value.is_object()) return null_value;
  auto found = value.find(key);
  return found == value.end() ? null_value : *found;
}

result<std::int64_t> required_integer(const json& value, std::string_view key) {
  const json& found = member(value, key);
  if (found.is_number_unsigned()) {
    auto number = found.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return missing_value();
    return static_cast<std::int64_t>(number);
  }
  if (found.is_number_integer()) return found.get<std::int64_t>();
  return missing_value();
}

result<std::string> required_string(const json& value, std::string_view key) {
  const json& found = member(value, key);
  if (!found.is_string()) return missing_value();
  return found.get<std::string>();
}

std::string raw_text(const json& value) {
  // Parsed text is valid UTF-8; "replace" only guards values built in code.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string clean_text(const json& value) {
  std::string text = raw_text(value);
  std::erase(text, '"');
  return text;
}

std::string too_deep_text() {
  return "O pedido de impressão tem mais de " + std::to_string(max_json_depth) +
         " níveis de dados um dentro do outro.";
}

}  // namespace pdv::print

// The JSON type of the host: members keep their insertion order, which some answers rely on.
#pragma once

#include <nlohmann/json.hpp>

namespace pdv {
using json = nlohmann::ordered_json;

// Compact JSON text; invalid UTF-8 is replaced rather than thrown on.
inline std::string to_json_text(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}
}  // namespace pdv

// Reading print-job JSON: lenient member lookup, required members, and the two printed text forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "print/print_error.h"

namespace pdv::print {

using json = nlohmann::json;

// Parses `text` as JSON; a detailed failure when it is not valid JSON, the too-deep text when
// it nests deeper than max_json_depth (checked before parsing).
result<json> parse_json(std::string_view text);

// Answer to a job nested too deeply to be read safely.
std::string too_deep_text();

// `value[key]` when `value` is an object holding `key`, otherwise JSON null. Never throws.
const json& member(const json& value, std::string_view key);

// Required members: the missing-value failure when absent or of another JSON type.
// Integers must fit a signed 64-bit value.
result<std::int64_t> required_integer(const json& value, std::string_view key);
result<std::string> required_string(const json& value, std::string_view key);

// Compact JSON text of a value: strings keep their quotes and escapes, numbers in shortest form.
std::string raw_text(const json& value);

// raw_text() with every double quote removed.
std::string clean_text(const json& value);

}  // namespace pdv::print

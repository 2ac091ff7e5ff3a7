// Reading the members of a counter receipt's payload: texts printed as given, amounts in reais.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "print/job/json_values.h"

namespace pdv::print {

// A text member as it is, any other value as its clean text, nothing when it is absent.
std::string text_member(const json& value, std::string_view key);

// A required JSON number in reais, in cents (rounded half away from zero): the missing-value
// failure otherwise.
result<std::int64_t> cents_member(const json& value, std::string_view key);

// The printed form of an amount in cents, always with two decimals: "R$1,234.50", "-R$3.00".
std::string printed_cents(std::int64_t cents);

}  // namespace pdv::print

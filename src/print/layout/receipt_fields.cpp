#include "print/layout/receipt_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "print/layout/formatters.h"

namespace pdv::print {

std::string text_member(const json& value, std::string_view key) {
  const json& text = member(value, key);
  if (text.is_null()) return {};
  return text.is_string() ? text.get<std::string>() : clean_text(text);
}

result<std::int64_t> cents_member(const json& value, std::string_view key) {
  const json& amount = member(value, key);
  if (!amount.is_number()) return missing_value();
  const double reais = amount.get<double>();
  // A receipt's amounts are a till's: anything beyond a billion reais is not one.
  if (!std::isfinite(reais) || std::fabs(reais) > 1e9) return missing_value();
  return static_cast<std::int64_t>(std::llround(reais * 100.0));
}

std::string printed_cents(std::int64_t cents) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%s%lld.%02lld", cents < 0 ? "-" : "",
                static_cast<long long>(std::llabs(cents) / 100),
                static_cast<long long>(std::llabs(cents) % 100));
  // Two decimals as written always read as an amount; the formatter adds the thousands.
  auto printed = format_money(digits);
  return printed ? *printed : std::string(digits);
}

}  // namespace pdv::print

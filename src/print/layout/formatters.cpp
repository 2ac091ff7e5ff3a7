/*
 * Turns raw text into the printed forms of amounts, taxpayer numbers and telephone numbers,
 * working on digits and integers so that no binary fraction can disturb a price. An amount is cut
 * at the point and the commas, both sides are checked, and the result is rounded and grouped
 * again. The other two formatters drop punctuation and pick a pattern by digit count; they have no
 * failure result. Nothing is kept between calls.
 */
#include "print/layout/formatters.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace pdv::print {
namespace {

// The parts are views into `text`, which must outlive them. Even empty text gives one part, so a
// caller may read parts[0] unchecked; "5." gives "5" and "".
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string without(std::string_view text, std::string_view removed) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text)
    if (removed.find(c) == std::string_view::npos) kept.push_back(c);
  return kept;
}

struct parsed_integer {
  bool negative = false;
  std::int64_t magnitude = 0;
};

// An optionally signed decimal integer of at most 2147483647 in magnitude.
bool parse_int32(std::string_view text, parsed_integer& out) {
  parsed_integer value;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    value.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would accept a minus sign itself and stop quietly at a letter, so what is left must
  // be digits alone: "--5", "12a" and a bare "-" end here.
  if (!all_digits(text)) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value.magnitude);
  if (error != std::errc{} || value.magnitude > 2147483647) return false;
  out = value;
  return true;
}

result<std::string> rejected_money() {
  return detailed_error("Invalid money value");
}

std::string group_thousands(std::int64_t magnitude) {
  std::string digits = std::to_string(magnitude);
  std::string grouped;
  int commas = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    std::size_t from_right = digits.size() - i;
    // Counting from the right places the commas: 1234567 gets one where 6 and where 3 digits
    // remain, giving 1,234,567.
    if (i > 0 && from_right % 3 == 0 && commas < 3) {
      grouped.push_back(',');
      ++commas;
    }
    grouped.push_back(digits[i]);
  }
  return grouped;
}

}  // namespace

result<std::string> format_money(std::string_view text) {
  auto parts = split(text, '.');
  if (parts.size() > 2) return rejected_money();

  auto pieces = split(parts[0], ',');
  std::string joined;
  for (auto piece : pieces) joined.append(piece);
  parsed_integer integer;
  if (!parse_int32(joined, integer)) return rejected_money();
  // Thousands groups: up to the last three pieces, checked from the right, are three digits each.
  for (std::size_t checked = 0; checked < 3 && checked + 1 < pieces.size(); ++checked)
    if (pieces[pieces.size() - 1 - checked].size() != 3) return rejected_money();

  std::int64_t magnitude = integer.magnitude;
  std::string decimals = "00";
  if (parts.size() == 2) {
    // The fraction is digits only: a sign after the point is no amount.
    parsed_integer fraction;
    // The parsed fraction is not used further; parsing it applies the same 2147483647 limit, so
    // "1.9999999999" is rejected rather than rounded.
    if (!all_digits(parts[1]) || !parse_int32(parts[1], fraction)) return rejected_money();
    decimals = std::string(parts[1]);
  }
  if (decimals.size() > 2) {
    int kept = (decimals[0] - '0') * 10 + (decimals[1] - '0');
    std::string_view rest = std::string_view(decimals).substr(2);
    bool above_half = rest[0] > '5' ||
                      (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string_view::npos);
    bool exactly_half = rest[0] == '5' && !above_half;
    // 2.345 stays at 34 and 2.355 goes to 36, while 2.3451 is above half and goes to 35. 0.995
    // reaches 100, which carries over to 1.00.
    if (above_half || (exactly_half && kept % 2 == 1)) ++kept;
    if (kept == 100) {
      kept = 0;
      ++magnitude;
    }
    decimals = {static_cast<char>('0' + kept / 10), static_cast<char>('0' + kept % 10)};
  }

  // Tested after rounding: -0.001 has become zero and prints as R$0.00, while -0.5 keeps its sign.
  // The sign is stored apart because an integer part of -0 could not hold it.
  bool is_zero = magnitude == 0 && decimals.find_first_not_of('0') == std::string::npos;
  std::string out = integer.negative && !is_zero ? "-R$" : "R$";
  out += group_thousands(magnitude);
  out += '.';
  out += decimals;
  return out;
}

std::string format_cpf_or_cnpj(std::string_view text) {
  std::string digits = without(text, ".-/");
  if (digits.size() == 11 && all_digits(digits))
    return digits.substr(0, 3) + "." + digits.substr(3, 3) + "." + digits.substr(6, 3) + "-" +
           digits.substr(9, 2);
  if (digits.size() == 14 && all_digits(digits))
    return digits.substr(0, 2) + "." + digits.substr(2, 3) + "." + digits.substr(5, 3) + "/" +
           digits.substr(8, 4) + "-" + digits.substr(12, 2);
  return digits;
}

std::string format_phone_number(std::string_view text) {
  std::string digits = without(text, "() -");
  if ((digits.size() == 10 || digits.size() == 11) && all_digits(digits)) {
    // Two digits go in the brackets and four at the end, so the middle takes 4 of 10 digits or 5
    // of 11.
    std::size_t middle = digits.size() - 6;
    return "(" + digits.substr(0, 2) + ") " + digits.substr(2, middle) + "-" +
           digits.substr(2 + middle, 4);
  }
  return digits;
}

}  // namespace pdv::print

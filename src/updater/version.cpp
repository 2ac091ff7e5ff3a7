/*
 * Turns a dotted version text into a list of numbers and orders two such lists. is_newer asks
 * compare_versions, which runs parse_version on both sides; a text that fails to parse leaves the
 * order unknown, and an unknown order counts as not newer.
 */
#include "updater/version.h"

#include <algorithm>
#include <charconv>

namespace pdv::updater {

std::optional<std::vector<unsigned long>> parse_version(std::string_view text) {
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
  std::vector<unsigned long> parts;
  while (true) {
    const auto dot = text.find('.');
    const auto part = text.substr(0, dot);
    // Only plain digits: from_chars would also take a sign or stop early on "1x".
    if (part.empty() || part.size() > 9 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    // At most nine digits get here, so the value is at most 999999999 and fits even a 32-bit
    // unsigned long.
    unsigned long value = 0;
    std::from_chars(part.data(), part.data() + part.size(), value);
    parts.push_back(value);
    if (parts.size() > 4) return std::nullopt;
    if (dot == std::string_view::npos) break;
    // A trailing dot leaves an empty text, which the next round rejects: "1." gives nullopt.
    text.remove_prefix(dot + 1);
  }
  return parts;
}

std::optional<int> compare_versions(std::string_view a, std::string_view b) {
  const auto left = parse_version(a);
  const auto right = parse_version(b);
  if (!left || !right) return std::nullopt;
  const auto length = std::max(left->size(), right->size());
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned long l = i < left->size() ? (*left)[i] : 0;
    const unsigned long r = i < right->size() ? (*right)[i] : 0;
    if (l != r) return l < r ? -1 : 1;
  }
  return 0;
}

bool is_newer(std::string_view offered, std::string_view running) {
  const auto order = compare_versions(offered, running);
  return order && *order > 0;
}

}  // namespace pdv::updater

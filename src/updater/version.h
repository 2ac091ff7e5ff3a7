// Version numbers of the terminal ("1.2.3"), compared part by part as numbers.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace pdv::updater {

// The numeric parts of a version text: one to four dot-separated decimal numbers, optionally
// after a leading "v" ("v1.10.0"). Anything else ("1.2.3-beta", "1..2", "", "1.a") is not a
// version and gives nullopt.
std::optional<std::vector<unsigned long>> parse_version(std::string_view text);

// -1, 0 or 1 as `a` is lower than, equal to or higher than `b`; missing parts count as 0, so
// "1.2" equals "1.2.0". nullopt when either text is not a version.
std::optional<int> compare_versions(std::string_view a, std::string_view b);

// True only when `offered` is a version strictly higher than `running`.
bool is_newer(std::string_view offered, std::string_view running);

}  // namespace pdv::updater

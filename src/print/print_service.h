// The printing engine's entry points, called by the command bridge.
#pragma once

#include <string>
#include <string_view>

namespace pdv::print {

// Runs one `print` job: `payload` is the JSON text of a print job (printer + job with action and
// payload). Renders every page first, then sends them all to the printer in one write.
// Answers "OK" after the pages were sent, otherwise the error text shown to the operator.
// Never throws.
std::string print(std::string_view payload);

// Runs one `print_test` job: `payload` is the JSON text of a print job whose job has `text`.
// Same answer convention as print().
std::string print_test(std::string_view payload);

}  // namespace pdv::print

// The printing engine's entry points, called by the command bridge.
#pragma once

#include <stop_token>
#include <string>
#include <string_view>

namespace pdv::print {

// Runs one `print` job: `payload` is the JSON text of a print job (printer + job with action and
// payload). Renders every page first, then sends them all to the printer in one write and waits
// until the printer has taken them. Answers "OK" after the pages were sent, otherwise the error
// text shown to the operator. A stop request abandons the job (no page file is left). Blocks for
// as long as the printer's bounds allow: call it off the main thread. Never throws.
std::string print(std::string_view payload, std::stop_token stop = {});

// Runs one `print_test` job: `payload` is the JSON text of a print job whose job has `text`.
// Same answer convention as print().
std::string print_test(std::string_view payload, std::stop_token stop = {});

}  // namespace pdv::print

// Turning a printing outcome into the text answered to the interface.
#pragma once

#include <string>

#include "print/print_error.h"

namespace pdv::print {

// The error text for `error`: for a detailed failure the rest of the line after its first
// "error:", else "Unknown error"; a plain failure's own message; otherwise the generic text.
// Double quotes and "}" are removed and the ends trimmed.
std::string answer_text(const print_error& error);

// "OK" for success, answer_text() otherwise.
std::string answer_text(const status& outcome);

}  // namespace pdv::print

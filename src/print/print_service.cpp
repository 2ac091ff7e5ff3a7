#include "print/print_service.h"

namespace pdv::print {

std::string print(std::string_view) { return "Unknown error"; }
std::string print_test(std::string_view) { return "Unknown error"; }

}  // namespace pdv::print

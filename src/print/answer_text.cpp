/*
 * Picks a text by the kind of error and passes it through one cleaning step; success skips that
 * step and answers a fixed text.
 */
#include "print/answer_text.h"

#include <algorithm>
#include <regex>

namespace pdv::print {
namespace {

// Quotes and braces go before the trim, so blanks they enclosed are trimmed too: `"Paper out "}`
// becomes `Paper out`. Text with nothing but blanks left gives an empty string.
std::string cleaned(std::string text) {
  std::erase_if(text, [](char c) { return c == '"' || c == '}'; });
  const char* space = " \t\n\r\f\v";
  auto first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string detailed_answer(const std::string& message) {
  // "." stops at the end of the line, so only the rest of that line is answered.
  static const std::regex after_error("error:\\s*(.*)");
  std::smatch match;
  // The leftmost match counts, and case matters: "job error: no paper" gives "no paper".
  if (std::regex_search(message, match, after_error)) return match[1].str();
  return "Unknown error";
}

}  // namespace

std::string answer_text(const print_error& error) {
  switch (error.kind) {
    case error_kind::detailed:
      return cleaned(detailed_answer(error.message));
    case error_kind::plain:
      return cleaned(error.message);
    case error_kind::other:
      break;
  }
  return cleaned("Ocorreu um erro inesperado ao imprimir.");
}

std::string answer_text(const status& outcome) {
  return outcome ? "OK" : answer_text(outcome.error());
}

}  // namespace pdv::print

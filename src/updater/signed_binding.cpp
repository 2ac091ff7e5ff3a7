/*
 * Builds and checks the trusted comment that binds a signed file to a product, version and target.
 * The check splits the comment into words and compares them as plain text, so "1.4" does not match
 * "1.4.0".
 */
#include "updater/signed_binding.h"

#include <vector>

namespace pdv::updater {

namespace {

// Runs of spaces and tabs separate words and yield no empty ones; the results are views into
// `text`.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const auto start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const auto end = text.find_first_of(" \t");
    words.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end);
  }
  return words;
}

}  // namespace

std::string signed_target(std::string_view os, std::string_view arch) {
  return std::string(os) + "-" + std::string(arch);
}

std::string binding_comment(std::string_view version, std::string_view target) {
  return std::string(signed_product) + " " + std::string(version) + " " + std::string(target);
}

binding_check check_binding(std::string_view trusted_comment, std::string_view version,
                            std::string_view target) {
  const auto words = words_of(trusted_comment);
  if (words.empty() || words.front() != signed_product) return binding_check::unbound;
  // The count matters too: "pdv 1.4.0" or a fourth word after the target is a mismatch, not
  // unbound.
  if (words.size() == 3 && words[1] == version && words[2] == target) return binding_check::bound;
  return binding_check::mismatch;
}

}  // namespace pdv::updater

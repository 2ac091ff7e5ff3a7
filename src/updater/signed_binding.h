// What a signature says it signs: the trusted comment "pdv VERSION TARGET" ("pdv 1.4.0
// linux-x86_64") ties the signed file to one product, version and processor, so a signed build
// cannot be offered under another version (a downgrade) or for another machine.
#pragma once

#include <string>
#include <string_view>

namespace pdv::updater {

inline constexpr std::string_view signed_product = "pdv";

// The target a build's updates are signed for: "linux-x86_64".
std::string signed_target(std::string_view os, std::string_view arch);

// The trusted comment a release signs its executable with.
std::string binding_comment(std::string_view version, std::string_view target);

enum class binding_check {
  bound,     // names this product, the offered version and this target
  unbound,   // says nothing of product, version and target (minisign's default comment)
  mismatch,  // names this product but another version or target
};

// Reads `trusted_comment` against the offered version and this build's target. A comment whose
// first word is the product is a binding and must match exactly, word for word.
binding_check check_binding(std::string_view trusted_comment, std::string_view version,
                            std::string_view target);

}  // namespace pdv::updater

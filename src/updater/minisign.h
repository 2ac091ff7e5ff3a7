// Minisign signatures (Ed25519): the public key of the build and the signature of an update.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/result.h"

namespace pdv::updater {

struct minisign_key {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};  // Ed25519 public key
};

struct minisign_signature {
  bool prehashed = true;  // "ED": the BLAKE2b-512 of the file is signed; "Ed": the file itself
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;                      // the text after "trusted comment: "
  std::array<std::uint8_t, 64> global_signature{};  // over signature + trusted comment
};

// Reads a public key given as the key line ("RWQ..."), as the text of a minisign public-key
// file (untrusted comment, then the key line), or as the Base64 of that file (the form the
// build setting holds).
result<minisign_key> parse_public_key(std::string_view text);

// Reads the text of a .minisig file: untrusted comment, signature line, trusted comment, global
// signature.
result<minisign_signature> parse_signature(std::string_view text);

// Checks `signature` against `file` with `key`: matching key ids, the file signature (prehashed
// or legacy form) and the global signature over the trusted comment. Any failure is an error.
status verify(const minisign_key& key, const minisign_signature& signature, std::string_view file);

}  // namespace pdv::updater

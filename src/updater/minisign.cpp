/*
 * Reads minisign public keys and signatures from text into fixed-size arrays and checks a file
 * against them with libsodium. Both parsers split the text into lines, decode the Base64 ones and
 * accept them only at their exact length and with known algorithm letters. Because of that, verify
 * can work on the parsed structs without checking lengths again. It takes two steps: the signature
 * over the file, then the global signature over that signature and the trusted comment.
 */
#include "updater/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace pdv::updater {

namespace {

// The static runs sodium_init once, on first use; the result is kept for later calls.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  return text;
}

// The lines are views into `text`, so its buffer must outlive them. A final newline adds no empty
// line, but blank lines in between are kept: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

result<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  if (!sodium_ready()) return fail("libsodium could not start");
  // Four characters carry three bytes; the extra 3 covers what the integer division drops. A key
  // line of 56 characters gets 45 bytes of room and is cut to the 42 decoded.
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \r\n", &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return fail("not Base64");
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace

result<minisign_key> parse_public_key(std::string_view text) {
  text = trim(text);
  // The build setting is the Base64 of the whole file: it decodes to text with a comment line.
  if (!text.starts_with("untrusted comment:") && text.size() > 60) {
    // A bare key line has 56 characters, so only longer text is tried as an encoded file. The
    // recursion goes one level deep, since the decoded text starts with the comment and skips this
    // branch.
    if (auto file = decode_base64(text); file && !file.value().empty()) {
      const std::string decoded(file.value().begin(), file.value().end());
      if (decoded.starts_with("untrusted comment:")) return parse_public_key(decoded);
    }
  }
  auto lines = lines_of(text);
  if (!lines.empty() && lines.front().starts_with("untrusted comment:")) lines.erase(lines.begin());
  if (lines.empty()) return fail("empty public key");
  auto bytes = decode_base64(trim(lines.front()));
  // 42 bytes are 2 algorithm letters, 8 of key id and 32 of key; the copies below rely on this
  // length.
  if (!bytes || bytes.value().size() != 42 || bytes.value()[0] != 'E' || bytes.value()[1] != 'd') {
    return fail("not a minisign public key");
  }
  minisign_key key;
  std::copy_n(bytes.value().begin() + 2, 8, key.key_id.begin());
  std::copy_n(bytes.value().begin() + 10, 32, key.key.begin());
  return key;
}

result<minisign_signature> parse_signature(std::string_view text) {
  auto lines = lines_of(trim(text));
  // Exactly four lines are required, because the fields below are picked by position.
  if (lines.size() != 4 || !lines[0].starts_with("untrusted comment:")) {
    return fail("not a minisign signature");
  }
  constexpr std::string_view trusted_prefix = "trusted comment: ";
  if (!lines[2].starts_with(trusted_prefix)) return fail("signature without trusted comment");
  auto sig = decode_base64(trim(lines[1]));
  // 74 bytes are 2 algorithm letters, 8 of key id and 64 of signature.
  if (!sig || sig.value().size() != 74 || sig.value()[0] != 'E' ||
      (sig.value()[1] != 'D' && sig.value()[1] != 'd')) {
    return fail("not a minisign signature");
  }
  auto global = decode_base64(trim(lines[3]));
  if (!global || global.value().size() != 64) return fail("bad global signature");
  minisign_signature out;
  out.prehashed = sig.value()[1] == 'D';
  std::copy_n(sig.value().begin() + 2, 8, out.key_id.begin());
  std::copy_n(sig.value().begin() + 10, 64, out.signature.begin());
  // Taken without trimming: the global signature covers these bytes, so a dropped trailing space
  // would make it fail.
  out.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
  std::copy_n(global.value().begin(), 64, out.global_signature.begin());
  return out;
}

status verify(const minisign_key& key, const minisign_signature& signature, std::string_view file) {
  if (!sodium_ready()) return fail("libsodium could not start");
  // The id only tells early that another key was used; the proof is the Ed25519 check below.
  if (key.key_id != signature.key_id) return fail("signed with another key");
  const auto* data = reinterpret_cast<const unsigned char*>(file.data());
  int checked = -1;
  if (signature.prehashed) {
    // The digest must have the full 64 bytes, the BLAKE2b-512 length that the prehashed form
    // signs.
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), data, file.size(), nullptr, 0);
    checked = crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(),
                                          key.key.data());
  } else {
    checked =
        crypto_sign_verify_detached(signature.signature.data(), data, file.size(), key.key.data());
  }
  if (checked != 0) return fail("the file does not match its signature");
  // The signed message is the 64 signature bytes followed directly by the comment, which ties the
  // comment to this one file signature.
  std::vector<unsigned char> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
                                  key.key.data()) != 0) {
    return fail("the trusted comment does not match its signature");
  }
  return ok();
}

}  // namespace pdv::updater

// Signatures made by minisign 0.11 (tests/fixtures/updater), checked by our verifier.
#include <gtest/gtest.h>

#include "temp_dir.h"
#include "updater/minisign.h"

namespace {

const std::filesystem::path fixtures = PDV_UPDATER_FIXTURES;

std::string fixture(const char* name) {
  return read_text(fixtures / name);
}

// The build setting's form: Base64 of the whole key file.
std::string key_setting(const char* name) {
  const auto file = fixture(name);
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(file.data()), file.size());
  // GLib owns the encoded buffer, so it is copied before g_free releases it.
  std::string out(encoded);
  g_free(encoded);
  return out;
}

// Runs the three stages in order and stops at the first that fails. The "key: " or "signature: "
// prefix tells a parsing failure from one of the verification itself.
pdv::status check(const std::string& key_text, const std::string& signature_text,
                  const std::string& file) {
  auto key = pdv::updater::parse_public_key(key_text);
  if (!key) return pdv::fail("key: " + key.error_text());
  auto signature = pdv::updater::parse_signature(signature_text);
  if (!signature) return pdv::fail("signature: " + signature.error_text());
  return pdv::updater::verify(key.value(), signature.value(), file);
}

std::string tamper_comment(std::string signature) {
  // 18 is the newline plus the 17 characters of "trusted comment: ". The newline matters: without
  // it the search would stop inside "untrusted comment: " on the first line.
  const auto at = signature.find("\ntrusted comment: ") + 18;
  // Picks a letter that differs from the present one, so the text changes whatever it was, while
  // its length and both signatures stay the same.
  signature[at] = signature[at] == 'x' ? 'y' : 'x';
  return signature;
}

}  // namespace

TEST(minisign, verifies_fixtures) {
  const auto payload = fixture("payload.bin");
  auto tampered = payload;
  // Flips a single bit of the last byte, leaving the size as it was.
  tampered.back() ^= 1;
  // The first three rows must verify and cover both signature forms and both ways of giving the
  // key. Each later row spoils one input of such a row.
  const struct {
    const char* name;
    std::string key;
    std::string signature;
    std::string file;
    bool valid;
  } cases[] = {
      {"prehashed (minisign default)", key_setting("test-key.pub"), fixture("payload.bin.minisig"),
       payload, true},
      {"legacy Ed form", key_setting("test-key.pub"), fixture("payload.bin.legacy.minisig"),
       payload, true},
      {"key file text", fixture("test-key.pub"), fixture("payload.bin.minisig"), payload, true},
      {"tampered file", key_setting("test-key.pub"), fixture("payload.bin.minisig"), tampered,
       false},
      {"tampered file, legacy", key_setting("test-key.pub"), fixture("payload.bin.legacy.minisig"),
       tampered, false},
      {"signed with another key", key_setting("test-key.pub"),
       fixture("payload.bin.other-key.minisig"), payload, false},
      {"wrong key", key_setting("other-key.pub"), fixture("payload.bin.minisig"), payload, false},
      {"tampered trusted comment", key_setting("test-key.pub"),
       tamper_comment(fixture("payload.bin.minisig")), payload, false},
      {"empty file", key_setting("test-key.pub"), fixture("payload.bin.minisig"), "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto verified = check(c.key, c.signature, c.file);
    EXPECT_EQ(verified.ok(), c.valid) << (verified ? "" : verified.error_text());
  }
}

TEST(minisign, refuses_malformed_input) {
  EXPECT_FALSE(pdv::updater::parse_public_key(""));
  EXPECT_FALSE(pdv::updater::parse_public_key("RWQ"));
  // A complete file of the wrong kind must be refused too: here a signature given as a key, and
  // below a key given as a signature.
  EXPECT_FALSE(pdv::updater::parse_public_key(fixture("payload.bin.minisig")));
  EXPECT_FALSE(pdv::updater::parse_signature(""));
  EXPECT_FALSE(pdv::updater::parse_signature(fixture("test-key.pub")));
  // Only three lines: no global signature.
  auto signature = fixture("payload.bin.minisig");
  // The search starts at size - 2 to skip the closing newline: in "a\nb\nc\nd\n" it starts at 6
  // and finds the newline at 5, which leaves "a\nb\nc".
  signature = signature.substr(0, signature.rfind('\n', signature.size() - 2));
  EXPECT_FALSE(pdv::updater::parse_signature(signature));
}

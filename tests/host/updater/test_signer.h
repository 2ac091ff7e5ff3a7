// Signs test payloads with the fixtures' test key, as `minisign -S -t COMMENT` does: the
// BLAKE2b-512 of the file ("ED"), then the signature and the trusted comment under the global
// signature. Lets a test pick any trusted comment.
#pragma once

#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Answers the four lines of a signature file. Whatever keeps it from signing is thrown, so a test
// stops there instead of going on with a bad signature.
inline std::string sign_with_test_key(const std::filesystem::path& secret_key_file,
                                      const std::string& file, const std::string& comment) {
  // A repeated call answers 1, not an error, so each signature may start the library again.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  std::ifstream in(secret_key_file);
  std::string line;
  std::getline(in, line);  // untrusted comment
  std::getline(in, line);
  // Base64 decodes to fewer bytes than it has characters, so the line's length is room enough.
  std::vector<unsigned char> secret(line.size());
  std::size_t length = 0;
  if (sodium_base642bin(secret.data(), secret.size(), line.data(), line.size(), nullptr, &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length != 158)
    throw std::runtime_error("not an unencrypted minisign secret key");
  // The key id takes bytes 54 to 61 and the signing key 62 to 125, both inside the 158 bytes
  // required above.
  const unsigned char* key_id = secret.data() + 54;
  const unsigned char* sign_key = secret.data() + 62;  // 64 bytes: seed and public key

  unsigned char digest[crypto_generichash_BYTES_MAX];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(file.data()),
                     file.size(), nullptr, 0);
  // The decoded line is 2 + 8 + 64 = 74 bytes: the algorithm, the key id and the signature of the
  // digest.
  std::vector<unsigned char> sig_line = {'E', 'D'};
  sig_line.insert(sig_line.end(), key_id, key_id + 8);
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, digest, sizeof digest, sign_key);
  sig_line.insert(sig_line.end(), signature, signature + sizeof signature);
  // The global signature covers the 64 raw signature bytes and then the comment alone, without the
  // algorithm, the key id or the "trusted comment: " label.
  std::vector<unsigned char> global_input(signature, signature + sizeof signature);
  global_input.insert(global_input.end(), comment.begin(), comment.end());
  unsigned char global[crypto_sign_BYTES];
  crypto_sign_detached(global, nullptr, global_input.data(), global_input.size(), sign_key);

  const auto base64 = [](const unsigned char* bytes, std::size_t size) {
    std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
    // The encoded length counts a closing NUL, which must not reach the output: 74 bytes give 100
    // characters and a buffer of 101.
    text.resize(text.find('\0'));
    return text;
  };
  std::ostringstream out;
  out << "untrusted comment: signature from the test key\n"
      << base64(sig_line.data(), sig_line.size()) << "\n"
      << "trusted comment: " << comment << "\n"
      << base64(global, sizeof global) << "\n";
  return out.str();
}

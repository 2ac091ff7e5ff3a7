/*
 * Turns the JSON text of an update manifest into a struct, or into an error. A parser callback
 * bounds the nesting while the text is read, then the fields are copied out and the signature is
 * brought into its plain text form. Whether the version, address and signature are any good is not
 * judged here: they only have to be present.
 */
#include "updater/manifest.h"

#include <sodium.h>

#include <cstdint>
#include <vector>

#include "bridge/json.h"

namespace pdv::updater {

namespace {

// The signature may come as the .minisig text or, as some servers send it, as its Base64.
std::string signature_text(std::string text) {
  if (text.starts_with("untrusted comment:") || sodium_init() < 0) return text;
  // Base64 decodes to fewer bytes than it has characters, so the text's own length is room enough.
  std::vector<unsigned char> bytes(text.size());
  std::size_t length = 0;
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), "\r\n", &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return text;
  }
  std::string decoded(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
  // Decoded bytes count only if they look like a signature file; otherwise the text goes on
  // unchanged and parse_signature judges it.
  return decoded.starts_with("untrusted comment:") ? decoded : text;
}

}  // namespace

result<manifest> parse_manifest(std::string_view text) {
  constexpr int max_depth = 8;
  int depth = 0;
  bool too_deep = false;
  const json::parser_callback_t bound = [&](int, json::parse_event_t event, json&) {
    if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) {
      // The outermost object is depth 1, so eight levels pass and the ninth sets the flag, which
      // stays set.
      if (++depth > max_depth) too_deep = true;
    } else if (event == json::parse_event_t::object_end ||
               event == json::parse_event_t::array_end) {
      --depth;
    }
    return !too_deep;
  };
  json doc = json::parse(text, bound, false);
  if (too_deep || doc.is_discarded() || !doc.is_object()) return fail("the manifest is not JSON");
  const auto text_of = [&doc](const char* name) -> std::string {
    const auto found = doc.find(name);
    // A value of another type reads as absent: a version given as the number 2 becomes empty and
    // fails the check below.
    return found != doc.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  manifest out;
  out.version = text_of("version");
  out.notes = text_of("notes");
  out.date = text_of("date");
  out.url = text_of("url");
  out.signature = signature_text(text_of("signature"));
  if (out.version.empty() || out.url.empty() || out.signature.empty()) {
    return fail("the manifest lacks its version, url or signature");
  }
  if (const auto size = doc.find("size"); size != doc.end()) {
    // Once the key is present, 0, -5, 1.5, null and "12" are all refused; only a missing key
    // leaves size at 0.
    if (!size->is_number_unsigned() || size->get<std::uint64_t>() == 0)
      return fail("the manifest's size is not a positive whole number of bytes");
    out.size = size->get<std::uint64_t>();
  }
  return out;
}

}  // namespace pdv::updater

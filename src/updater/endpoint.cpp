/*
 * Fills in the update address and decides which addresses may be fetched. Filling goes through the
 * template once from left to right, copying whatever is not a complete placeholder and never
 * rescanning an inserted value. The address check works on the URL's text alone, without resolving
 * names.
 */
#include "updater/endpoint.h"

#include <array>
#include <cctype>
#include <utility>

namespace pdv::updater {

namespace {

std::string percent_encode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because both isalnum and the table index need a non-negative value. '+' is 0x2B, so
  // it comes out as "%2B".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// The length of an opening or closing pair of braces at the start of `text` (plain or
// percent-encoded), or 0.
std::size_t brace_pair(std::string_view text, char brace) {
  const std::string plain(2, brace);
  const std::string encoded = brace == '{' ? "%7b%7b" : "%7d%7d";
  if (text.starts_with(plain)) return plain.size();
  if (starts_with_nocase(text, encoded)) return encoded.size();
  return 0;
}

}  // namespace

std::string fill_endpoint(std::string_view url_template, const endpoint_values& values) {
  const std::array<std::pair<std::string_view, const std::string*>, 3> names = {{
      {"target", &values.target},
      {"current_version", &values.current_version},
      {"arch", &values.arch},
  }};
  std::string out;
  std::size_t i = 0;
  while (i < url_template.size()) {
    const auto rest = url_template.substr(i);
    bool replaced = false;
    if (const auto open = brace_pair(rest, '{'); open > 0) {
      for (const auto& [name, value] : names) {
        // The name must follow the opening braces directly and be followed directly by closing
        // ones, so "{{targets}}" stays as text.
        if (!rest.substr(open).starts_with(name)) continue;
        const auto close = brace_pair(rest.substr(open + name.size()), '}');
        if (close == 0) continue;
        out += percent_encode(*value);
        // Skips the placeholder as written: 2 + 4 + 2 = 8 characters for "{{arch}}", 16 with
        // encoded braces.
        i += open + name.size() + close;
        replaced = true;
        break;
      }
    }
    // Moving on by a single character lets "{{{arch}}" keep its first brace and still have the
    // rest replaced.
    if (!replaced) out.push_back(url_template[i++]);
  }
  return out;
}

bool is_allowed_url(std::string_view url, bool allow_loopback) {
  if (starts_with_nocase(url, "https://")) return url.size() > 8;
  if (!allow_loopback || !starts_with_nocase(url, "http://")) return false;
  auto authority = url.substr(7);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;  // no user info tricks
  std::string_view host = authority;
  if (host.starts_with("[")) {
    // Without a closing bracket, npos + 1 wraps to 0 and the empty host is refused. A port after
    // the bracket is not looked at.
    host = host.substr(0, host.find(']') + 1);
    return host == "[::1]";
  }
  host = host.substr(0, host.find(':'));
  if (host == "localhost") return true;
  // 127.x.y.z written as four decimal numbers.
  if (!host.starts_with("127.")) return false;
  // Counts the dots and the digits in each group. The last group has no dot after it and is
  // therefore checked at the return; "127.1" fails there with only one dot.
  int parts = 0;
  std::size_t digits = 0;
  for (char c : host) {
    if (c == '.') {
      if (digits == 0 || digits > 3) return false;
      ++parts;
      digits = 0;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  return parts == 3 && digits > 0 && digits <= 3;
}

}  // namespace pdv::updater

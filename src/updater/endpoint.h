// The update endpoint's address: placeholders and which addresses the updater may reach.
#pragma once

#include <string>
#include <string_view>

namespace pdv::updater {

struct endpoint_values {
  std::string target;           // operating system: "linux"
  std::string current_version;  // the running version
  std::string arch;             // processor: "x86_64"
};

// Replaces {{target}}, {{current_version}} and {{arch}} in `url_template`, whether the braces are
// written plainly or percent-encoded ("%7B%7Btarget%7D%7D", either case of hex digits). Values
// are percent-encoded except for unreserved characters. Other text is left as it is.
std::string fill_endpoint(std::string_view url_template, const endpoint_values& values);

// Whether the updater may fetch `url`: "https://" always; "http://" only when `allow_loopback`
// and the host is a loopback address (127.x.y.z, [::1] or "localhost"). Development and test
// builds allow loopback, release builds do not.
bool is_allowed_url(std::string_view url, bool allow_loopback);

}  // namespace pdv::updater

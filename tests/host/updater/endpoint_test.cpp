/*
 * Tables of URLs pin down two steps that an update address goes through: filling a template with
 * the target, version and architecture, and deciding from scheme and host whether the result may
 * be used. Each row is independent and is named by its URL on failure, so rows can be added in any
 * order.
 */
#include <gtest/gtest.h>

#include "updater/endpoint.h"

using pdv::updater::fill_endpoint;
using pdv::updater::is_allowed_url;

TEST(endpoint, replaces_placeholders_with_plain_or_encoded_braces) {
  // The values are given in the order target, current version, architecture, as the first row's
  // result shows.
  const pdv::updater::endpoint_values values{"linux", "0.0.1", "x86_64"};
  const struct {
    const char* url;
    const char* filled;
  } cases[] = {
      {"https://h/v2/check-update/pdv/%7B%7Btarget%7D%7D?version={{current_version}}&arch={{arch}}",
       "https://h/v2/check-update/pdv/linux?version=0.0.1&arch=x86_64"},
      {"https://h/{{target}}/%7b%7bcurrent_version%7d%7d/%7B%7Barch%7D%7D",
       "https://h/linux/0.0.1/x86_64"},
      // Mixed forms of one placeholder are still one placeholder.
      {"https://h/%7B%7Btarget}}", "https://h/linux"},
      // Unknown names and unclosed braces stay as written.
      {"https://h/{{other}}/{{target", "https://h/{{other}}/{{target"},
      {"https://h/%7B%7Btarget", "https://h/%7B%7Btarget"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(fill_endpoint(c.url, values), c.filled);
  }
}

TEST(endpoint, encodes_values) {
  // Left as they are, the space, & and = would break the query or add a parameter x. Encoded, the
  // whole value stays inside v.
  EXPECT_EQ(fill_endpoint("https://h/?v={{current_version}}", {"linux", "1.0 &x=1", "a"}),
            "https://h/?v=1.0%20%26x%3D1");
}

TEST(endpoint, https_always_and_http_only_to_loopback_in_test_builds) {
  const struct {
    const char* url;
    bool release;  // allowed without loopback
    bool test;     // allowed with loopback
  } cases[] = {
      {"https://updates.example/x", true, true},
      {"HTTPS://updates.example/x", true, true},
      {"http://updates.example/x", false, false},
      {"http://127.0.0.1:4010/x", false, true},
      {"http://127.1.2.3/x", false, true},
      {"http://localhost:8080/x", false, true},
      {"http://[::1]:80/x", false, true},
      {"http://127.0.0.1.evil.example/x", false, false},
      {"http://127.0.0.1@evil.example/x", false, false},
      {"http://1270.0.0.1/x", false, false},
      {"ftp://127.0.0.1/x", false, false},
      {"file:///usr/bin/pdv", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(is_allowed_url(c.url, false), c.release);
    EXPECT_EQ(is_allowed_url(c.url, true), c.test);
  }
}

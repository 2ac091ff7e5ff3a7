// The documents' content security policy: which service origin it lets the page reach.
#include <gtest/gtest.h>

#include "app/content_policy.h"

namespace {

struct origin_case {
  const char* url;
  const char* origin;  // "" when there is none to allow
};

TEST(content_policy, the_service_origin_comes_from_its_url) {
  const origin_case cases[] = {
      {"http://127.0.0.1:4010/v2/pdv", "http://127.0.0.1:4010"},
      {"https://api.example.com.br/v2/pdv/", "https://api.example.com.br"},
      {"https://api.example.com.br", "https://api.example.com.br"},
      {"https://api.example.com.br?x=1", "https://api.example.com.br"},
      {"https://[::1]:8443/v2", "https://[::1]:8443"},
      {"", ""},
      {"/v2/pdv", ""},
      {"https://", ""},
      // Whatever would end the source or start another directive is never let through.
      {"https://a.example; script-src *", ""},
      {"https://a.example 'unsafe-eval'/v2", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pdv::app::origin_of(c.url), c.origin) << c.url;
}

TEST(content_policy, scripts_styles_and_connections_stay_home) {
  const auto policy = pdv::app::ui_content_policy("https://api.example.com.br/v2/pdv");
  for (const char* directive :
       {"default-src 'self';", "script-src 'self';",
        "connect-src 'self' https://api.example.com.br;", "frame-src 'none';",
        "frame-ancestors 'none';", "object-src 'none';"})
    EXPECT_NE(policy.find(directive), std::string::npos) << directive << " missing in " << policy;
  EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos) << policy;
  // Without a service origin the page connects to itself only.
  EXPECT_NE(pdv::app::ui_content_policy("not a url").find("connect-src 'self';"),
            std::string::npos);
}

}  // namespace

#include "app/content_policy.h"

namespace pdv::app {

std::string origin_of(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return {};
  const auto authority_end = url.find_first_of("/?#", scheme_end + 3);
  const auto origin = url.substr(0, authority_end);
  if (origin.size() == scheme_end + 3) return {};
  // A character that would end the source expression or start another directive: no origin.
  if (origin.find_first_of(" ;,'\"") != std::string_view::npos) return {};
  return std::string(origin);
}

std::string ui_content_policy(std::string_view service_url) {
  std::string connect = "'self'";
  if (const auto service = origin_of(service_url); !service.empty()) connect += " " + service;
  // Inline styles stay allowed: the component library sets its theme in a <style> element and
  // the splash page styles itself inline. Scripts get no such allowance.
  return "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
         "connect-src " +
         connect +
         "; img-src * data: blob:; object-src 'none'; frame-src 'none'; child-src 'none'; "
         "frame-ancestors 'none'; base-uri 'none'; form-action 'none'";
}

}  // namespace pdv::app

// The Content-Security-Policy of the application's documents.
#pragma once

#include <string>
#include <string_view>

namespace pdv::app {

// Scripts and styles come only from the document's own origin, connections go only there and to
// the ticketing service (`service_url`'s origin), and no document may be framed or frame another.
// Pictures may come from anywhere (the service's catalogue points at its own picture hosts).
std::string ui_content_policy(std::string_view service_url);

// "scheme://host[:port]" of an absolute URL; empty when it has none.
std::string origin_of(std::string_view url);

}  // namespace pdv::app

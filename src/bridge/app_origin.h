// Which documents are the application's own: they alone may call the bridge or be navigated to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pdv::bridge {

// The origin the embedded UI is served from.
inline constexpr std::string_view app_origin = "pdv://app";

// True when `uri` is a document of the app's origin or of one of `extra_origins` (each an
// origin with a trailing "/", such as the dev server's "http://localhost:3000/").
inline bool is_app_document(std::string_view uri, const std::vector<std::string>& extra_origins) {
  if (uri.starts_with(app_origin) && uri.substr(app_origin.size()).starts_with('/')) return true;
  for (const auto& origin : extra_origins) {
    if (origin.ends_with('/') && uri.starts_with(origin)) return true;
  }
  return false;
}

}  // namespace pdv::bridge

// The web views' shared context: where WebKit keeps the page's storage and cache, and what it may
// keep there.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace pdv::platform::gtk {

// A new context (the caller owns the reference) whose storage lies under `data_dir` and cache
// under `cache_dir`, both created 0700 (and made 0700 if they exist). Nothing the views load is
// kept in WebKit's disk cache: the service's answers (customers, orders) never reach the disk,
// whatever cache headers it sends. Empty folders: WebKit's own defaults.
WebKitWebContext* make_web_context(const std::string& data_dir, const std::string& cache_dir);

}  // namespace pdv::platform::gtk

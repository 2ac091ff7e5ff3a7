// Keeps a web view on the application's own documents.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace pdv::platform::gtk {

// Refuses navigation to other origins; links that ask for a new window open in the system
// browser (http and https only).
void keep_on_app_origin(WebKitWebView* view, std::vector<std::string> extra_origins);

}  // namespace pdv::platform::gtk

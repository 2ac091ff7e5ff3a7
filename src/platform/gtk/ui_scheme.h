// Serves the embedded UI to the web views under pdv://app/.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace pdv::platform::gtk {

// Registers the "pdv" scheme on `context` as secure and CORS-enabled; files come from the
// GResource prefix /pdv/ui (decompressed on lookup). Documents (.html) carry `content_policy` as
// their Content-Security-Policy header (none when empty).
void register_ui_scheme(WebKitWebContext* context, std::string content_policy = {});

// The Content-Type for a served file name.
const char* content_type_for(std::string_view file_name);

}  // namespace pdv::platform::gtk

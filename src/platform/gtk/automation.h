// Lets WebKitWebDriver drive the application (only with --automation).
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace pdv::platform::gtk {

// Name the application reports to the driver; a session's browserName must match it or be left out.
inline constexpr const char* automation_browser_name = "pdv";

// Allows automation on `context`; a new session's browsing context is the view `main_view`
// returns (views must be created controlled by automation).
void enable_automation(WebKitWebContext* context, std::function<WebKitWebView*()> main_view);

}  // namespace pdv::platform::gtk

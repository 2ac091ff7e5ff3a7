// Connects a web view's page to the command table: window.webkit.messageHandlers.pdv.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "bridge/command_table.h"

namespace pdv::platform::gtk {

// Answers `{cmd, args}` messages from the main frame of the application's own documents in
// `view`; calls from other frames or documents are refused. `commands` must outlive the view.
void bind_bridge(WebKitWebView* view, WebKitUserContentManager* content,
                 const bridge::command_table& commands, std::vector<std::string> extra_origins);

}  // namespace pdv::platform::gtk

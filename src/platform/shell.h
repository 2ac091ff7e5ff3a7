// The windowed side of the host: windows with web views, the tray icon and the event loop.
// One implementation per toolkit (platform/gtk on Linux).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/result.h"
#include "bridge/command_table.h"
#include "platform/window_config.h"
#include "platform/window_host.h"
#include "store/window_state.h"

namespace pdv::platform {

struct shell_options {
  bool automation = false;  // let WebKitWebDriver drive the views
  // Origins whose documents may call the bridge and be navigated to, besides the app's own.
  std::vector<std::string> extra_origins;
  // PNG resource of the tray icon, inside the application's embedded resources.
  std::string tray_icon_resource;
  // Where the web views keep their storage and cache (empty: WebKit's defaults).
  std::string web_data_dir;
  std::string web_cache_dir;
};

class shell : public window_host {
 public:
  // Creates the windows in order (restoring each from `states`), the tray icon, and runs the
  // event loop until the main window closes or the process is asked to stop. Records every
  // open window in `states` before returning. Fails when the display cannot be opened.
  virtual status run(const std::vector<window_config>& windows,
                     const bridge::command_table& commands, store::window_state_store& states) = 0;
};

// The shell of this platform; nothing is opened until run().
std::unique_ptr<shell> make_shell(shell_options options, int& argc, char**& argv);

}  // namespace pdv::platform

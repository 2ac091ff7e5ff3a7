// The windowed side of the host: windows with web views, the tray icon and the event loop.
// One implementation per toolkit (platform/gtk on Linux).
#pragma once

#include <functional>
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
  // The application's identity on the session bus (one terminal per user runs under it).
  std::string application_id;
  // Several terminals may run at once (driven runs): no hand-over to the running one.
  bool unique = true;
  bool automation = false;  // let WebKitWebDriver drive the views
  // Origins whose documents may call the bridge and be navigated to, besides the app's own.
  std::vector<std::string> extra_origins;
  // PNG resource of the tray icon, inside the application's embedded resources.
  std::string tray_icon_resource;
  // The windows' class (WM_CLASS, both parts), which the desktop entry's StartupWMClass names.
  std::string window_class;
  // The windows' icon: its name in the icon theme (the desktop entry's Icon=), and the PNG
  // resource shown when the theme has no such icon (a build run from its folder).
  std::string icon_name;
  std::string icon_resource;
  // Where the web views keep their storage and cache (empty: WebKit's defaults).
  std::string web_data_dir;
  std::string web_cache_dir;
  // The Content-Security-Policy header of the application's documents (empty: none).
  std::string content_policy;
  // The support log's file, named to the operator when the interface cannot be opened.
  std::string support_log_path;
  // Runs once on the main thread, when it is idle after the splash window has closed: work the
  // first screen does not need.
  std::function<void()> after_splash;
};

class shell : public window_host {
 public:
  // Claims this user's terminal: true when this process is the terminal; false when one was
  // already running, which has been asked to raise its window (this process should end). Fails
  // when the display cannot be opened or the session bus refuses the name.
  virtual result<bool> claim_instance() = 0;

  // Creates the windows in order (restoring each from `states`), the tray icon, and runs the
  // event loop until the main window closes or the process is asked to stop. Records every
  // open window in `states` before returning. Call after claim_instance() answered true.
  virtual status run(const std::vector<window_config>& windows,
                     const bridge::command_table& commands, store::window_state_store& states) = 0;
};

// The shell of this platform; nothing is opened until run().
std::unique_ptr<shell> make_shell(shell_options options, int& argc, char**& argv);

}  // namespace pdv::platform

/*
 * Builds the settings of the main window and the splash window, in that order, with the main one
 * starting hidden.
 */
#include "app/windows_table.h"

#include "build_config.h"

namespace pdv::app {

std::vector<platform::window_config> windows_table(const char* dev_server_url) {
  platform::window_config main;
  main.label = "main";
  main.page = "index.html";
  // A null and an empty string both keep the embedded page.
  if (dev_server_url && *dev_server_url) main.url = dev_server_url;
  main.title = build::product_name;
  main.min_width = 1024;
  main.min_height = 768;
  main.visible = false;  // shown by close_splashscreen once the page is ready
  main.maximized = true;

  platform::window_config splash;
  splash.label = "splashscreen";
  splash.page = "splashscreen.html";
  splash.decorated = false;

  return {main, splash};
}

}  // namespace pdv::app

// How one application window is created (the windows table).
#pragma once

#include <optional>
#include <string>

namespace pdv::platform {

struct window_config {
  std::string label;
  // The document shown, relative to the application's origin ("index.html").
  std::string page;
  // An absolute address that replaces `page` (the dev server in development mode).
  std::optional<std::string> url;
  std::optional<std::string> title;  // none: the toolkit's default
  int width = 800;                   // logical pixels
  int height = 600;
  int min_width = 0;  // 0: no minimum
  int min_height = 0;
  bool centered = true;
  bool visible = true;
  bool maximized = false;
  bool decorated = true;
};

}  // namespace pdv::platform

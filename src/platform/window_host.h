// What the host's commands may ask of the windows, whatever toolkit draws them.
#pragma once

#include <functional>
#include <string_view>

namespace pdv::platform {

class window_host {
 public:
  virtual ~window_host() = default;
  // Closes the window with this label; false when no such window exists.
  virtual bool close_window(std::string_view label) = 0;
  // Shows (and presents) the window with this label; false when no such window exists.
  virtual bool show_window(std::string_view label) = 0;
  // Runs `task` on the main thread after the current event has been handled.
  virtual void post(std::function<void()> task) = 0;
};

}  // namespace pdv::platform

// What the host's commands may ask of the windows, whatever toolkit draws them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pdv::platform {

// A native message box: title, message, kind ("info", "warning" or "error") and button label.
struct message_box {
  std::string title;
  std::string message;
  std::string kind = "info";
  std::string button = "Ok";
};

class window_host {
 public:
  virtual ~window_host() = default;
  // Closes the window with this label; false when no such window exists.
  virtual bool close_window(std::string_view label) = 0;
  // Shows (and presents) the window with this label; false when no such window exists.
  virtual bool show_window(std::string_view label) = 0;
  // Runs `task` on the main thread after the current event has been handled.
  virtual void post(std::function<void()> task) = 0;
  // Shows `box` over the main window without blocking; `closed` runs on the main thread when
  // the operator dismisses it. False (and `closed` never runs) when there is no display.
  virtual bool show_message(const message_box& box, std::function<void()> closed) {
    (void)box;
    (void)closed;
    return false;
  }
  // Asks the operator for a folder in the native file dialog, without blocking; `chosen` runs on
  // the main thread with the folder's path, or nullopt when the operator cancelled. False (and
  // `chosen` never runs) when there is no display.
  virtual bool choose_folder(const std::string& title,
                             std::function<void(std::optional<std::string>)> chosen) {
    (void)title;
    (void)chosen;
    return false;
  }
};

}  // namespace pdv::platform

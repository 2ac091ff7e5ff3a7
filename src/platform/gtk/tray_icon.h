// The icon in the desktop's tray: no menu, no action on click.
#pragma once

#include <string>

typedef struct _AppIndicator AppIndicator;

namespace pdv::platform::gtk {

class tray_icon {
 public:
  // Shows the PNG at GResource path `resource`. Never fails the application: without an
  // indicator host the indicator falls back to a plain status icon, or shows nowhere.
  explicit tray_icon(const std::string& resource);
  ~tray_icon();
  tray_icon(const tray_icon&) = delete;
  tray_icon& operator=(const tray_icon&) = delete;

 private:
  AppIndicator* m_indicator = nullptr;
};

}  // namespace pdv::platform::gtk

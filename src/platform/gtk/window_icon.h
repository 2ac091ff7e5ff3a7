// The icon every window of the application shows.
#pragma once

#include <string>

namespace pdv::platform::gtk {

// Uses the icon theme's `icon_name` (the installed icon the desktop entry names) when the theme
// has it, else the PNG at GResource path `resource`. Both empty: GTK's default.
void set_default_window_icon(const std::string& icon_name, const std::string& resource);

}  // namespace pdv::platform::gtk

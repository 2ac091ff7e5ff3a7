// The native message box on GTK.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "platform/window_host.h"

namespace pdv::platform::gtk {

// Shows `box` as a modal dialog over `parent` (may be null) without blocking; `closed` runs
// once when it is dismissed in any way.
void show_message_dialog(GtkWindow* parent, const message_box& box, std::function<void()> closed);

}  // namespace pdv::platform::gtk

// The native folder chooser on GTK.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

namespace pdv::platform::gtk {

// Shows a modal "choose a folder" dialog over `parent` (may be null) without blocking; `chosen`
// runs once with the folder, or nullopt when the dialog is cancelled or closed.
void show_folder_dialog(GtkWindow* parent, const std::string& title,
                        std::function<void(std::optional<std::string>)> chosen);

}  // namespace pdv::platform::gtk

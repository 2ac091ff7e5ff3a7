/*
 * Sets GTK's process-wide default window icon, trying the theme first and the embedded PNG second.
 * A PNG that fails to load costs a warning and leaves the default as it was.
 */
#include "platform/gtk/window_icon.h"

#include <gtk/gtk.h>

namespace pdv::platform::gtk {

void set_default_window_icon(const std::string& icon_name, const std::string& resource) {
  if (!icon_name.empty() &&
      gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), icon_name.c_str())) {
    gtk_window_set_default_icon_name(icon_name.c_str());
    return;
  }
  if (resource.empty()) return;
  GError* error = nullptr;
  GdkPixbuf* icon = gdk_pixbuf_new_from_resource(resource.c_str(), &error);
  if (!icon) {
    g_warning("no window icon: %s", error->message);
    g_error_free(error);
    return;
  }
  gtk_window_set_default_icon(icon);
  // GTK keeps its own reference to the default icon, so the one from loading is released.
  g_object_unref(icon);
}

}  // namespace pdv::platform::gtk

/*
 * Shows an embedded PNG in the tray by way of a file on disk. The image is written to the user's
 * runtime directory first, and the indicator is created only if that worked; otherwise the object
 * stays empty and its destructor releases nothing.
 */
#include "platform/gtk/tray_icon.h"

#include <libayatana-appindicator/app-indicator.h>

#include <filesystem>
#include <string>

#include "build_config.h"

namespace pdv::platform::gtk {

namespace {

// The indicator reads its icon by name from a directory, so the embedded PNG is copied out.
std::filesystem::path write_icon(const std::string& resource) {
  GBytes* png = g_resources_lookup_data(resource.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (!png) return {};
  const std::filesystem::path dir =
      std::filesystem::path(g_get_user_runtime_dir()) / build::bundle_id;
  const std::filesystem::path file = dir / "icon-tray.png";
  gsize size = 0;
  const auto* bytes = static_cast<const gchar*>(g_bytes_get_data(png, &size));
  GError* error = nullptr;
  // The folder must exist before the file is written. A failed mkdir skips the write and leaves
  // `error` null, hence the check in the warning.
  const bool written = g_mkdir_with_parents(dir.c_str(), 0700) == 0 &&
                       g_file_set_contents(file.c_str(), bytes, static_cast<gssize>(size), &error);
  g_bytes_unref(png);
  if (!written) {
    g_warning("tray icon unavailable: %s", error ? error->message : "cannot create its folder");
    if (error) g_error_free(error);
    return {};
  }
  return dir;
}

}  // namespace

tray_icon::tray_icon(const std::string& resource) {
  const auto dir = write_icon(resource);
  if (dir.empty()) return;
  m_indicator =
      app_indicator_new(build::bundle_id, "icon-tray", APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  // The icon's name is its file name without the extension: "icon-tray" finds icon-tray.png in
  // this folder, so the two must change together.
  app_indicator_set_icon_theme_path(m_indicator, dir.c_str());
  app_indicator_set_title(m_indicator, build::product_name);
  app_indicator_set_status(m_indicator, APP_INDICATOR_STATUS_ACTIVE);
}

tray_icon::~tray_icon() {
  if (m_indicator) g_object_unref(m_indicator);
}

}  // namespace pdv::platform::gtk

#include "platform/gtk/web_context.h"

#include <glib/gstdio.h>

#include "platform/gtk/gobject_ptr.h"

namespace pdv::platform::gtk {

namespace {

void make_private_folder(const std::string& dir) {
  if (g_mkdir_with_parents(dir.c_str(), 0700) != 0 || g_chmod(dir.c_str(), 0700) != 0)
    g_warning("cannot make the web view's folder %s private: %s", dir.c_str(), g_strerror(errno));
}

}  // namespace

WebKitWebContext* make_web_context(const std::string& data_dir, const std::string& cache_dir) {
  WebKitWebContext* context = nullptr;
  if (data_dir.empty()) {
    context = WEBKIT_WEB_CONTEXT(g_object_ref(webkit_web_context_get_default()));
  } else {
    make_private_folder(data_dir);
    make_private_folder(cache_dir);
    gobject_ptr<WebKitWebsiteDataManager> data(
        webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                        "base-cache-directory", cache_dir.c_str(), nullptr));
    context = WEBKIT_WEB_CONTEXT(
        g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data.get(), nullptr));
  }
  // The document viewer model gives the disk cache no room: WebKit stores no response at all.
  // The UI is served from the executable and the service's answers must not stay on disk.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

}  // namespace pdv::platform::gtk

/*
 * Queues a heap-allocated task as a GLib idle source; the destroy callback deletes it when GLib
 * drops the source, after it has run or if the context ends first.
 */
#include "platform/main_loop.h"

#include <glib.h>

namespace pdv::platform {

void post_to_main_loop(std::function<void()> task) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace pdv::platform

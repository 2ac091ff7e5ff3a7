/*
 * Installs a GLib log writer that copies entries of message level and above to the support log,
 * then hands every entry to GLib's default writer. The support log is held weakly, so once it is
 * gone the copy is skipped and the default writer still runs.
 */
#include "support/glib_log_route.h"

#include <glib.h>

#include <cstring>

namespace pdv::support {

namespace {

const char* level_name(GLogLevelFlags level) {
  if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)) return "ERROR";
  if (level & G_LOG_LEVEL_WARNING) return "WARNING";
  if (level & G_LOG_LEVEL_MESSAGE) return "INFO";
  return nullptr;
}

GLogWriterOutput write_entry(GLogLevelFlags level, const GLogField* fields, gsize count,
                             gpointer data) {
  const auto* log = static_cast<std::weak_ptr<support_log>*>(data);
  const char* name = level_name(level);
  if (name) {
    if (const auto target = log->lock()) {
      const char* domain = "host";
      const char* message = "";
      for (gsize i = 0; i < count; ++i) {
        // A negative length is GLib's mark for a null-terminated string; a field with a byte count
        // need not end in a null, so it is not read as text here.
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].length < 0)
          domain = static_cast<const char*>(fields[i].value);
        if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0)
          message = static_cast<const char*>(fields[i].value);
      }
      target->write(name, domain, message);
    }
  }
  return g_log_writer_default(level, fields, count, data);
}

}  // namespace

void route_glib_log(std::weak_ptr<support_log> log) {
  // Kept for the rest of the process: GLib never lets go of its writer.
  auto* kept = new std::weak_ptr<support_log>(std::move(log));
  g_log_set_writer_func(write_entry, kept, nullptr);
}

}  // namespace pdv::support

/*
 * Lifts this process's soft open-file limit to its hard one.
 */
#include "app/process_limits.h"

#include <glib.h>
#include <sys/resource.h>

#include <cerrno>

namespace pdv::app {

void raise_open_file_limit() {
  rlimit limit{};
  // An unreadable limit, or a soft one already at the maximum, ends here without a warning.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
    g_warning("could not raise the open-file limit: %s", g_strerror(errno));
}

}  // namespace pdv::app

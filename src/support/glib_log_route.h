// Sends the host's GLib log (messages, warnings and criticals of the host and its libraries) to
// the support log as well as to standard error.
#pragma once

#include <memory>

#include "support/support_log.h"

namespace pdv::support {

// Installs GLib's log writer; call at most once per process (GLib allows one). Entries reach
// `log` for as long as it lives, standard error always. Info and debug entries are left out.
void route_glib_log(std::weak_ptr<support_log> log);

}  // namespace pdv::support

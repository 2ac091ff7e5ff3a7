// write_log and export_diagnostics: the page's entries in the support log, and the support
// archive the about screen exports.
#pragma once

#include "bridge/command_table.h"
#include "platform/window_host.h"
#include "store/settings_store.h"
#include "support/support_log.h"

namespace pdv::bridge {

// The versions written at start-up and into the support archive.
json version_info();

// Everything the support archive holds, read now from `log` and the settings file in `settings`.
json settings_file_values(store::settings_stores& settings);

// write_log {level, message}: one page entry ("error", "warning" or "info"; anything else is
// "info"). export_diagnostics: asks for a folder in the native dialog and writes the archive
// there; answers the archive's path, or null when the operator cancelled. All references must
// outlive `table`'s use.
void add_support_commands(command_table& table, support::support_log& log,
                          store::settings_stores& settings, platform::window_host& windows);

}  // namespace pdv::bridge

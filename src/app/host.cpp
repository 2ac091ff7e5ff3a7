/*
 * Wires the host's parts together. The constructor builds the log, stores, keychain access and
 * updater, then registers each command group over the members it works with, so a call dispatched
 * through the table ends up acting on this object's state. Housekeeping stays out of construction
 * and waits for a separate call.
 */
#include "app/host.h"

#include <glib.h>

#include <chrono>

#include "bridge/ledger_commands.h"
#include "bridge/print_commands.h"
#include "bridge/secret_commands.h"
#include "bridge/store_commands.h"
#include "bridge/support_commands.h"
#include "bridge/system_commands.h"
#include "bridge/updater_commands.h"
#include "bridge/usb_printer_commands.h"
#include "build_config.h"
#include "store/data_dir.h"

namespace pdv::app {

namespace {

updater::updater_config updater_settings() {
  updater::updater_config config;
  config.endpoint = build::updater_endpoint;
  config.public_key = build::updater_pubkey;
  config.current_version = build::version;
  config.target = build::os_platform;
  config.arch = build::os_arch;
  config.allow_loopback = build::updater_allow_loopback;
  config.packaged = build::packaged;
  config.require_binding = build::release;
  config.self_update = build::self_update;
  // Taken from the running process, unlike the other values, which come from the build
  // configuration.
  config.executable = updater::running_executable();
  return config;
}

}  // namespace

// Members are initialised in the order the class declares them. The data folder comes first
// because the settings and the ledger read the member; the parameter has been moved from by then.
host::host(std::filesystem::path data_dir, platform::window_host& windows,
           std::filesystem::path log_dir, bridge::command_caller caller)
    : m_data_dir(std::move(data_dir)),
      m_log(std::make_shared<support::support_log>(std::move(log_dir))),
      m_settings(m_data_dir),
      m_ledger(m_data_dir),
      m_defaults(store::system_defaults_path()),
      m_secrets(build::bundle_id),
      m_updater(updater_settings()) {
  // The inner braces fill drawer_parts in field order. It gets the same worker and service as
  // printing, so a drawer pulse waits its turn behind queued jobs.
  bridge::add_print_commands(m_commands, m_print_worker, m_print_service, m_ledger,
                             {m_print_worker, m_print_service, m_secrets, *m_log, caller});
  bridge::add_usb_printer_commands(m_commands);
  bridge::add_system_commands(m_commands, windows);
  bridge::add_store_commands(m_commands, m_settings, m_defaults);
  if (!m_defaults.problem().empty()) m_log->error("defaults", m_defaults.problem() + "; ignored");
  bridge::add_ledger_commands(m_commands, m_ledger);
  bridge::add_secret_commands(m_commands, m_secrets);
  // m_relaunch is still empty at this point; set_relaunch fills it after construction.
  bridge::add_updater_commands(m_commands, m_updater, m_update_worker, windows, m_relaunch);
  bridge::add_support_commands(m_commands, *m_log, m_settings, windows);
}

void host::tidy_up() {
  // A failure here is only a warning, so the updater's leftovers are still removed.
  if (auto removed = m_ledger.remove_expired(std::chrono::system_clock::now()); !removed)
    g_warning("the ledger's old sales could not be dropped: %s", removed.error_text().c_str());
  m_updater.remove_leftovers();
}

std::filesystem::path host::window_state_file() const {
  return m_data_dir / store::window_state_file_name;
}

}  // namespace pdv::app

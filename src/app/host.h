// The host's parts with a lifetime: settings stores, window state, keychain and command table.
#pragma once

#include <filesystem>
#include <memory>

#include "bridge/command_table.h"
#include "bridge/drawer_command.h"
#include "bridge/serial_worker.h"
#include "bridge/updater_commands.h"
#include "platform/window_host.h"
#include "print/print_service.h"
#include "secrets/secret_store.h"
#include "store/ledger/sales_ledger.h"
#include "store/settings_store.h"
#include "store/system_defaults.h"
#include "store/window_state.h"
#include "support/support_log.h"

namespace pdv::app {

class host {
 public:
  // `data_dir` holds the settings and window state files; `windows` is what close_splashscreen
  // acts on and must outlive the host. `log_dir` holds the support log (none when empty).
  // `caller`: who sends the commands (the drawer opens from the command line only with the PIN).
  host(std::filesystem::path data_dir, platform::window_host& windows,
       std::filesystem::path log_dir = {},
       bridge::command_caller caller = bridge::command_caller::window);
  host(const host&) = delete;
  host& operator=(const host&) = delete;

  const bridge::command_table& commands() const { return m_commands; }
  store::window_state_store& window_state() { return m_window_state; }
  std::filesystem::path window_state_file() const;

  // Work the first screen does not need, done once it shows: the ledger's old rows dropped, what an
  // interrupted update left beside the executable removed.
  void tidy_up();

  // What the application does on its way out: save every settings store it used.
  void save_settings() { m_settings.save_all(); }

  // What the relaunch command does (the windowed application sets it; `pdv invoke` has none).
  void set_relaunch(bridge::relaunch_fn relaunch) { m_relaunch = std::move(relaunch); }

  // The support log; shared so that GLib's log writer can hold it weakly.
  const std::shared_ptr<support::support_log>& log() const { return m_log; }

 private:
  std::filesystem::path m_data_dir;
  std::shared_ptr<support::support_log> m_log;
  store::settings_stores m_settings;
  store::sales_ledger m_ledger;
  // Read once at start: what each user's settings start from (the counter's printers).
  store::system_defaults m_defaults;
  store::window_state_store m_window_state;
  secrets::secret_store m_secrets;
  bridge::command_table m_commands;
  // Remembers printers without status and publishes job progress; used by the print worker.
  print::print_service m_print_service;
  // Print jobs run here one after another; declared last so it stops before the rest goes.
  bridge::serial_worker m_print_worker;
  updater::updater m_updater;
  bridge::relaunch_fn m_relaunch;
  // Update checks and downloads; stops (cancelling a transfer) before the updater goes.
  bridge::serial_worker m_update_worker;
};

}  // namespace pdv::app

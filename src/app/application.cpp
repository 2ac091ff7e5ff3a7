/*
 * Brings the terminal up, keeps it running and takes it down in a fixed order. The windowed run
 * checks the private folders, fills in the shell's options, claims the single instance and only
 * then builds the host, so a launch that hands over builds none. The shell's loop holds the thread
 * until it ends; saving comes after it, and a requested relaunch comes last. The one-command run
 * puts the same host over windows that do nothing and waits for one answer.
 */
#include "app/application.h"

#include <glib.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/call_and_wait.h"
#include "app/content_policy.h"
#include "app/exit_status.h"
#include "app/headless_windows.h"
#include "app/host.h"
#include "app/windows_table.h"
#include "bridge/support_commands.h"
#include "build_config.h"
#include "platform/shell.h"
#include "store/data_dir.h"
#include "store/private_files.h"
#include "support/glib_log_route.h"
#include "support/support_log.h"
#include "updater/updater.h"

namespace pdv::app {

namespace {

// Replaces this process with `executable` started with `arguments` (the original argv).
void exec_again(const std::filesystem::path& executable,
                const std::vector<std::string>& arguments) {
  // execv takes an array of non-const pointers ended by a null one. The pointers borrow from
  // `arguments`, which must stay unchanged until the call: two arguments give three entries.
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execv(executable.c_str(), argv.data());
  // execv returns only on failure, so from here the old process is still running and the caller
  // has to end it.
  std::fprintf(stderr, "relaunch of %s failed: %s\n", executable.c_str(), std::strerror(errno));
}

}  // namespace

int run_windowed(const run_options& options, int& argc, char**& argv) {
  // Before an update replaces the file.
  const auto executable = updater::running_executable();
  // Set by the relaunch callback while the loop runs and read once the loop has ended.
  bool relaunch = false;
  platform::shell_options shell_options;
  shell_options.application_id = build::bundle_id;
  // A driven run (tests) is not the operator's terminal: it neither hands over nor takes over.
  shell_options.unique = !options.automation;
  shell_options.automation = options.automation;
  if (build::dev_mode) shell_options.extra_origins.push_back(build::dev_server_url);
  shell_options.tray_icon_resource = "/pdv/icons/icon-tray.png";
  shell_options.window_class = "pdv";
  shell_options.icon_name = build::bundle_id;
  shell_options.icon_resource = "/pdv/icons/icon.png";
  const auto data_dir = store::default_data_dir();
  store::tighten_private_folders();
  if (auto own = store::check_private_folders(); !own) {
    std::fprintf(stderr, "%s\n", own.error_text().c_str());
    return exit_status::failed;
  }
  shell_options.web_data_dir = (data_dir / "webview").string();
  shell_options.web_cache_dir =
      (std::filesystem::path(g_get_user_cache_dir()) / build::bundle_id).string();
  shell_options.content_policy = ui_content_policy(build::service_url);
  shell_options.support_log_path = (support::default_log_dir() / support::log_file_name).string();
  // The shell is made before the host and destroyed after it, so its callback reaches the host
  // through this pointer: null until the host exists and null again once the loop ends.
  host* started = nullptr;
  shell_options.after_splash = [&started] {
    if (started) started->tidy_up();
  };
  // The options are moved away here, so each of them must be set above.
  auto shell = platform::make_shell(std::move(shell_options), argc, argv);

  auto claimed = shell->claim_instance();
  if (!claimed) {
    std::fprintf(stderr, "error while running application: %s\n", claimed.error_text().c_str());
    return exit_status::failed;
  }
  if (!claimed.value()) {
    std::fprintf(stderr, "%s is already running for this user: its window was raised\n",
                 build::product_name);
    return exit_status::ok;
  }

  // Declared after the shell, so it is destroyed first: the host keeps using the window host it is
  // given.
  host app_host(data_dir, *shell, support::default_log_dir());
  started = &app_host;
  // From here on the host's own log lines (and its libraries' warnings) reach the support log.
  support::route_glib_log(app_host.log());
  app_host.log()->info("start", "started " + to_json_text(bridge::version_info()));
  app_host.window_state().load(app_host.window_state_file());
  // Relaunch: close the windows (which ends the loop), save as at any exit, then exec.
  app_host.set_relaunch([&relaunch, &shell] {
    relaunch = true;
    if (!shell->close_window("main")) g_warning("relaunch: no main window to close");
  });

  auto ran = shell->run(windows_table(build::dev_mode ? build::dev_server_url : nullptr),
                        app_host.commands(), app_host.window_state());
  started = nullptr;
  // Saved before the loop's outcome is looked at, so a failed loop still keeps the settings; the
  // window state is saved only after a clean end.
  app_host.save_settings();
  app_host.log()->info("start", ran ? "ended" : "ended: " + ran.error_text());
  if (!ran) {
    std::fprintf(stderr, "error while running application: %s\n", ran.error_text().c_str());
    return exit_status::failed;
  }
  if (auto saved = app_host.window_state().save(app_host.window_state_file()); !saved) {
    g_warning("failed to save window state: %s", saved.error_text().c_str());
  }
  // A successful exec runs no destructors, so whatever must reach the disk has to be saved above.
  // With no known executable path the relaunch is skipped and the run ends as a normal exit.
  if (relaunch && !executable.empty()) {
    g_message("relaunching %s", executable.c_str());
    exec_again(executable, options.arguments);
    return exit_status::failed;
  }
  return exit_status::ok;
}

int run_invoke(std::string_view command, std::string_view args_text) {
  // Parsed before the host is built: malformed text ends with the usage status and touches no
  // store.
  auto args = bridge::parse_args_text(args_text);
  if (!args) {
    std::cerr << args.error_text() << "\n";
    return exit_status::usage;
  }
  if (auto own = store::check_private_folders(); !own) {
    std::cerr << own.error_text() << "\n";
    return exit_status::failed;
  }
  headless_windows windows;
  // Openings of the drawer from here reach the support log like the window's.
  host app_host(store::default_data_dir(), windows, support::default_log_dir(),
                bridge::command_caller::command_line);
  auto answer = call_and_wait(app_host.commands(), command, args.value());
  // Comes before the answer is checked, so a rejected command also has its settings saved.
  app_host.save_settings();
  if (!answer) {
    std::cerr << answer.error_text() << "\n";
    return exit_status::failed;
  }
  std::cout << to_json_text(answer.value()) << "\n";
  return exit_status::ok;
}

}  // namespace pdv::app

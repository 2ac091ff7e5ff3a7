/*
 * Support tooling for the page: log entries go straight to the support log, and an export gathers
 * log files, settings, versions and printers into one archive. The export has two stages: the
 * command opens a folder dialog and returns, then the dialog's callback reads the settings, writes
 * the archive and replies. The log, settings and windows are captured by reference and are used
 * again in that later stage.
 */
#include "bridge/support_commands.h"

#include <glib.h>

#include <ctime>
#include <memory>

#include "build_config.h"
#include "support/diagnostics_archive.h"

namespace pdv::bridge {

namespace {

// The page's settings file (Part of the UI's storage: ".state.dat").
constexpr const char* page_settings_file = ".state.dat";

std::string level_of(const json& args) {
  // "level" is not among the arguments write_log declares, so it is looked up here; a missing or
  // non-string one becomes "" and ends as INFO. The match is exact: "Error" is also INFO.
  const auto found = args.find("level");
  const std::string level =
      found != args.end() && found->is_string() ? found->get<std::string>() : "";
  if (level == "error") return "ERROR";
  if (level == "warning") return "WARNING";
  return "INFO";
}

}  // namespace

json version_info() {
  // The glib numbers are the library's own variables, so they give the version loaded at run time,
  // not the one compiled against.
  return {{"product", build::product_name},
          {"version", build::version},
          {"platform", build::os_platform},
          {"arch", build::os_arch},
          {"release", build::release},
          {"self_update", build::self_update},
          {"packaged", build::packaged},
          {"glib", std::to_string(glib_major_version) + "." + std::to_string(glib_minor_version) +
                       "." + std::to_string(glib_micro_version)}};
}

json settings_file_values(store::settings_stores& settings) {
  auto opened = settings.open(page_settings_file);
  // A store that cannot be opened yields an empty object, so the export goes on without settings.
  return opened ? opened.value()->values() : json::object();
}

void add_support_commands(command_table& table, support::support_log& log,
                          store::settings_stores& settings, platform::window_host& windows) {
  table.add("write_log", {{"message"}}, [&log](const json& args, reply_fn reply) {
    log.write(level_of(args), "page", args.at("message").get<std::string>());
    reply(json(nullptr));
  });
  table.add("export_diagnostics", {}, [&log, &settings, &windows](const json&, reply_fn reply) {
    // Both the dialog callback and the no-window branch below need the reply, so they share one;
    // moved into the callback alone, it would be gone when the dialog cannot be shown.
    auto shared = std::make_shared<reply_fn>(std::move(reply));
    const bool shown = windows.choose_folder(
        "Exportar diagnóstico", [&log, &settings, shared](std::optional<std::string> folder) {
          if (!folder) {
            (*shared)(json(nullptr));
            return;
          }
          // Read once the folder is chosen, so the archive holds the settings of that moment. The
          // archive gets the copy without secrets, while the printers are taken from the full
          // values.
          const json values = settings_file_values(settings);
          support::diagnostics content{log.files(), support::settings_without_secrets(values),
                                       version_info(), support::printers_of(values)};
          const auto file =
              std::filesystem::path(*folder) / support::archive_name(std::time(nullptr));
          if (auto written = support::write_diagnostics_archive(file, content); !written) {
            // The detailed error goes to the log; the page gets a sentence naming the folder.
            g_warning("export_diagnostics: %s", written.error_text().c_str());
            (*shared)(fail("Não foi possível gravar o diagnóstico em " + *folder + "."));
            return;
          }
          g_message("diagnostics exported to %s", file.c_str());
          (*shared)(json(file.string()));
        });
    if (!shown) (*shared)(fail("no window to show the dialog on"));
  });
}

}  // namespace pdv::bridge

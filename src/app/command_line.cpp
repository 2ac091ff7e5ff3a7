/*
 * Turns the raw command line into a value the caller acts on. GLib takes the options out of argc
 * and argv first, and what is left decides between opening the terminal, an invoke request and a
 * usage error. When the outcome has already been printed, the result is marked as answered and
 * carries the exit status to end with.
 */
#include "app/command_line.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include "app/exit_status.h"
#include "build_config.h"

namespace pdv::app {

namespace {

constexpr const char* exit_statuses =
    "Exit status:\n"
    "  0  the terminal was closed, or a terminal already running for this user was raised;\n"
    "     --help or --version answered; `invoke` printed the command's answer\n"
    "  1  the terminal could not run (no display), or the invoked command rejected the call\n"
    "  2  wrong command line: unknown option or argument, `invoke` without a command or with\n"
    "     arguments that are not JSON";

using context_ptr = std::unique_ptr<GOptionContext, decltype(&g_option_context_free)>;

}  // namespace

command_line parse_command_line(int& argc, char**& argv) {
  command_line parsed;
  // Copied before parsing, which removes recognised options from argv; a relaunch needs them all,
  // and the messages below need the program name.
  parsed.options.arguments.assign(argv, argv + argc);
  gboolean automation = FALSE;
  gboolean version = FALSE;
  // Parsing writes through these pointers into the two locals above.
  GOptionEntry entries[] = {
      {"automation", 0, 0, G_OPTION_ARG_NONE, &automation,
       "Let WebKitWebDriver drive the windows (tests); runs beside a terminal already open",
       nullptr},
      {"version", 'V', 0, G_OPTION_ARG_NONE, &version, "Print the version and exit", nullptr},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr},
  };
  context_ptr context(g_option_context_new("[invoke COMMAND [JSON]]"), &g_option_context_free);
  g_option_context_set_summary(
      context.get(),
      "Opens the box-office terminal, or raises the one already running for this user.\n"
      "`invoke COMMAND [JSON]` runs one host command without windows and prints its JSON "
      "answer.");
  g_option_context_set_description(context.get(), exit_statuses);
  g_option_context_add_main_entries(context.get(), entries, nullptr);
  // GTK's own options (--display, …) are read here; the display opens only when the terminal runs.
  g_option_context_add_group(context.get(), gtk_get_option_group(FALSE));
  // Everything after `invoke` belongs to the command, even what looks like an option.
  g_option_context_set_strict_posix(context.get(), TRUE);

  GError* error = nullptr;
  // With --help this call does not return: GLib prints the help and exits with status 0.
  if (!g_option_context_parse(context.get(), &argc, &argv, &error)) {
    std::fprintf(stderr, "%s: %s\nTry \"%s --help\".\n", g_get_prgname(), error->message,
                 parsed.options.arguments.front().c_str());
    g_error_free(error);
    parsed.answered = true;
    parsed.exit_status = exit_status::usage;
    return parsed;
  }
  // Checked before the remaining words, so --version wins even when an unexpected argument follows
  // it.
  if (version) {
    std::printf("%s %s\n", build::product_name, build::version);
    parsed.answered = true;
    parsed.exit_status = exit_status::ok;
    return parsed;
  }
  parsed.options.automation = automation;
  // Only the program name is left, so the windowed terminal is wanted.
  if (argc < 2) return parsed;
  // argc counts what is left after the options: `--automation invoke store_get` arrives here as 3
  // and gets empty argument text, and one more word makes 4. Other counts fall through to the
  // usage message.
  if (std::string_view(argv[1]) == "invoke" && (argc == 3 || argc == 4)) {
    parsed.invoke = invoke_request{argv[2], argc == 4 ? argv[3] : ""};
    return parsed;
  }
  if (std::string_view(argv[1]) == "invoke")
    std::fprintf(stderr, "usage: %s invoke COMMAND [JSON]\n", parsed.options.arguments[0].c_str());
  else
    std::fprintf(stderr, "%s: unexpected argument \"%s\"\nTry \"%s --help\".\n", g_get_prgname(),
                 argv[1], parsed.options.arguments[0].c_str());
  parsed.answered = true;
  parsed.exit_status = exit_status::usage;
  return parsed;
}

}  // namespace pdv::app

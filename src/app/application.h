// The two ways the host runs: with windows, or one command without them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pdv::app {

struct run_options {
  // Driven by WebKitWebDriver; such a run stays apart from the operator's terminal.
  bool automation = false;
  // The command line as it was given, for a relaunch after an update.
  std::vector<std::string> arguments;
};

// Starts the windowed application and returns its exit status once it ends; when this user's
// terminal is already running, raises its window instead and answers at once.
int run_windowed(const run_options& options, int& argc, char**& argv);

// `pdv invoke COMMAND [JSON]`: prints the JSON answer on stdout (status 0) or the rejection
// text on stderr (status 1). Settings stores it used are saved on the way out, as at any exit.
int run_invoke(std::string_view command, std::string_view args_text);

}  // namespace pdv::app

// The two ways the host runs: with windows, or one command without them.
#pragma once

#include <string_view>

namespace pdv::app {

struct run_options {
  bool automation = false;
};

// Starts the windowed application and returns its exit status once it ends.
int run_windowed(run_options options, int& argc, char**& argv);

// `pdv invoke COMMAND [JSON]`: prints the JSON answer on stdout (status 0) or the rejection
// text on stderr (status 1). Settings stores it used are saved on the way out, as at any exit.
int run_invoke(std::string_view command, std::string_view args_text);

}  // namespace pdv::app

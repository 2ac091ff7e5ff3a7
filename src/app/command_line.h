// What `pdv` was asked to do on its command line.
#pragma once

#include <optional>
#include <string>

#include "app/application.h"

namespace pdv::app {

struct invoke_request {
  std::string command;
  std::string args_text;  // empty: no arguments
};

struct command_line {
  // True when the command line was answered here (--help, --version, a usage error): end with
  // `exit_status` without opening anything.
  bool answered = false;
  int exit_status = 0;
  run_options options;
  std::optional<invoke_request> invoke;  // `pdv invoke COMMAND [JSON]`
};

// Reads the options (ours and GTK's own, such as --display) without opening the display, so
// --help and --version answer on a machine without one. Takes the options it knows out of argv.
command_line parse_command_line(int& argc, char**& argv);

}  // namespace pdv::app

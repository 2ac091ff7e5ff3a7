// pdv: the box-office terminal. `pdv [--automation]` opens the windows (or raises those of the
// terminal already running for this user); `pdv invoke COMMAND [JSON]` runs one host command
// without them. Exit statuses are listed in app/exit_status.h.
#include <sys/stat.h>

#include "app/application.h"
#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/process_limits.h"

int main(int argc, char** argv) {
  // Settings, journals, logs and the web view's storage and cache are the operator's alone: every
  // file this process (and the WebKit processes it starts) creates is 0600, every folder 0700.
  ::umask(077);
  auto parsed = pdv::app::parse_command_line(argc, argv);
  if (parsed.answered) return parsed.exit_status;
  pdv::app::raise_open_file_limit();
  if (parsed.invoke) return pdv::app::run_invoke(parsed.invoke->command, parsed.invoke->args_text);
  return pdv::app::run_windowed(parsed.options, argc, argv);
}

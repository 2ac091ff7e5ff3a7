// How `pdv` ends, for scripts, the desktop and support (listed in docs/command-line.md too).
#pragma once

namespace pdv::app::exit_status {

// The terminal ran and was closed; a second launch handed over to the terminal already running;
// --help or --version answered; `pdv invoke` printed the command's answer.
inline constexpr int ok = 0;
// The terminal could not run (no display, the event loop failed), or the command that
// `pdv invoke` ran rejected the call (the rejection text is on stderr).
inline constexpr int failed = 1;
// The command line was wrong: an unknown option, an unexpected argument, `pdv invoke` without a
// command or with arguments that are not JSON.
inline constexpr int usage = 2;

}  // namespace pdv::app::exit_status

// Runs one command to its answer on this thread, spinning the GLib main loop for async ones.
#pragma once

#include <string_view>

#include "bridge/command_table.h"

namespace pdv::app {

result<json> call_and_wait(const bridge::command_table& commands, std::string_view name,
                           const json& args);

}  // namespace pdv::app

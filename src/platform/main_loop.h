// Hands work to the GLib main loop of the main thread.
#pragma once

#include <functional>

namespace pdv::platform {
// Runs `task` once from the default main context, after the current event.
void post_to_main_loop(std::function<void()> task);
}  // namespace pdv::platform

// The application's two windows, created in this order.
#pragma once

#include <vector>

#include "platform/window_config.h"

namespace pdv::app {

// `dev_server_url`, when not empty, replaces the main window's embedded page.
std::vector<platform::window_config> windows_table(const char* dev_server_url);

}  // namespace pdv::app

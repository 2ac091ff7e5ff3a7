// The window host of a run without windows (`pdv invoke`, tests): there is nothing to show.
#pragma once

#include "platform/main_loop.h"
#include "platform/window_host.h"

namespace pdv::app {

class headless_windows final : public platform::window_host {
 public:
  bool close_window(std::string_view) override { return false; }
  bool show_window(std::string_view) override { return false; }
  void post(std::function<void()> task) override { platform::post_to_main_loop(std::move(task)); }
};

}  // namespace pdv::app

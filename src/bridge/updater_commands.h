// check_update, install_update, relaunch and message_dialog: the update flow of the UI.
#pragma once

#include <functional>

#include "bridge/command_table.h"
#include "bridge/serial_worker.h"
#include "platform/window_host.h"
#include "updater/updater.h"

namespace pdv::bridge {

// Ends the windowed application and starts the (new) executable again with the same
// arguments. Empty where there is nothing to relaunch (`pdv invoke`).
using relaunch_fn = std::function<void()>;

// The answer of check_update: {"available","version","notes","date"}, texts empty when there is
// no update.
json check_answer_json(const updater::check_answer& answer);

// check_update and install_update run on `worker` and answer on the main thread; `relaunch` is
// read when the command runs, so it may be set after registration. All references must outlive
// `table`'s use.
void add_updater_commands(command_table& table, updater::updater& updates, serial_worker& worker,
                          platform::window_host& windows, const relaunch_fn& relaunch);

}  // namespace pdv::bridge

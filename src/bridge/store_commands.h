// store_set, store_get, store_delete, store_save over the settings files of the data directory.
#pragma once

#include "bridge/command_table.h"
#include "store/settings_store.h"
#include "store/system_defaults.h"

namespace pdv::bridge {
// store_get answers a key the user's file lacks from `defaults`; store_set refuses a printer
// state the printer settings screen would refuse, with its text. `defaults` must outlive `table`.
void add_store_commands(command_table& table, store::settings_stores& stores,
                        const store::system_defaults& defaults);
}  // namespace pdv::bridge

// store_set, store_get, store_delete, store_save over the settings files of the data directory.
#pragma once

#include "bridge/command_table.h"
#include "store/settings_store.h"

namespace pdv::bridge {
void add_store_commands(command_table& table, store::settings_stores& stores);
}

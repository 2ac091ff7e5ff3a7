// secret_set, secret_get, secret_delete over the desktop keychain.
#pragma once

#include "bridge/command_table.h"
#include "secrets/secret_store.h"

namespace pdv::bridge {
void add_secret_commands(command_table& table, secrets::secret_store& secrets);
}

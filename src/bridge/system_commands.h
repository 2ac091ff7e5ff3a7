// calc_sha256, get_system_info and close_splashscreen.
#pragma once

#include <string>
#include <string_view>

#include "bridge/command_table.h"
#include "platform/window_host.h"

namespace pdv::bridge {

// The answer of calc_sha256 when the digest cannot be computed.
inline constexpr const char* sha256_failure_text = "Ocorreu um erro inesperado ao calcular o hash.";

// SHA-256 of the bytes of `payload`, as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view payload);

// The build's identity: {"os":{"name","platform","arch"},"app":{"version"}} in that order.
json system_info();

void add_system_commands(command_table& table, platform::window_host& windows);

}  // namespace pdv::bridge

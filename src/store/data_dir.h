// Where the host keeps its files, and which names the page may use there.
#pragma once

#include <filesystem>
#include <string_view>

#include "app/result.h"

namespace pdv::store {

// `$XDG_DATA_HOME/<bundle id>/`, or `~/.local/share/<bundle id>/` when XDG_DATA_HOME is unset.
std::filesystem::path default_data_dir();

// Longest store file name: 255 bytes (the usual file-name limit) less the 8 that a save's
// temporary file adds around it.
inline constexpr std::size_t max_store_name_length = 247;

// The file `name` inside `data_dir`. Refuses anything that is not a plain file name (separators,
// "." and "..", empty or NUL-bearing names), names longer than max_store_name_length and the
// window state file, which the host owns.
result<std::filesystem::path> file_in_data_dir(const std::filesystem::path& data_dir,
                                               std::string_view name);

// The window state file's name in the data directory.
inline constexpr const char* window_state_file_name = ".window-state";

}  // namespace pdv::store

// Where the host keeps its files, and which names the page may use there.
#pragma once

#include <filesystem>
#include <string_view>

#include "app/result.h"

namespace pdv::store {

// `$XDG_DATA_HOME/<bundle id>/`, or `~/.local/share/<bundle id>/` when XDG_DATA_HOME is unset.
std::filesystem::path default_data_dir();

// The file `name` inside `data_dir`. Refuses anything that is not a plain file name (separators,
// "." and "..", empty or NUL-bearing names) and the window state file, which the host owns.
result<std::filesystem::path> file_in_data_dir(const std::filesystem::path& data_dir,
                                               std::string_view name);

// The window state file's name in the data directory.
inline constexpr const char* window_state_file_name = ".window-state";

}  // namespace pdv::store

// The terminal's folders hold the operator's session, the day's sales and the support log: only
// the operator's account may read them. Files are 0600, folders 0700.
#pragma once

#include <filesystem>

namespace pdv::store {

// `$XDG_STATE_HOME/<bundle id>/` (default `~/.local/state/<bundle id>/`): the support log.
std::filesystem::path default_state_dir();

// `$XDG_CACHE_HOME/<bundle id>/` (default `~/.cache/<bundle id>/`): the web view's cache.
std::filesystem::path default_cache_dir();

// Sets every folder under `dir` (and `dir` itself) to 0700 and every regular file to 0600.
// Symbolic links are neither followed nor changed, and only what this user owns is touched;
// failures are ignored. A missing `dir` is nothing to do.
void tighten_private_tree(const std::filesystem::path& dir);

// tighten_private_tree on the data, state and cache folders: files that an older terminal, or a
// library with its own defaults, made readable by others become private at start.
void tighten_private_folders();

}  // namespace pdv::store

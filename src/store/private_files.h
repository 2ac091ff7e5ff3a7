// The terminal's folders hold the operator's session, the day's sales and the support log: only
// the operator's account may read them. Files are 0600, folders 0700.
#pragma once

#include <filesystem>
#include <string>

#include "app/result.h"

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

// The operator's text for a folder of the terminal's that it must not use.
std::string foreign_folder_text(const std::filesystem::path& dir);

// Fails with foreign_folder_text when `dir` (or the link at its place) belongs to another user, or
// others may write it and it cannot be made 0700: whoever can write there can plant settings and
// printers and move the operator's files. A missing `dir` is fine (the terminal makes it, 0700).
status check_own_folder(const std::filesystem::path& dir);

// check_own_folder on the data, state and cache folders.
status check_private_folders();

}  // namespace pdv::store

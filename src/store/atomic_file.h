// Whole-file writes that a crash cannot leave half done.
#pragma once

#include <filesystem>
#include <string_view>

#include "app/result.h"

namespace pdv::store {

// Writes `bytes` to a new file beside `file`, flushes it to disk and renames it over `file`,
// so readers see either the old content or the new, never a mix. The file is created with
// permissions 0600: only its owner reads it. The parent directory must exist.
status write_file_atomically(const std::filesystem::path& file, std::string_view bytes);

// Removes what interrupted writes of `file` left beside it (".<name>.XXXXXX"), when older than a
// minute: younger ones may be another process's write in progress. Failures are ignored.
void remove_leftover_temp_files(const std::filesystem::path& file);

// Moves a file that cannot be used out of the way, as "<name>.invalid-<date>-<time>" beside it,
// so that its content can still be recovered by hand; never replaces a file kept aside before.
// Answers the new path, or an empty path when it could not be moved.
std::filesystem::path keep_file_aside(const std::filesystem::path& file);

// Creates `dir` and its missing parents with permissions 0700 (an existing folder is left as it
// is; tighten_private_folders sets those at start).
status make_directories(const std::filesystem::path& dir);

}  // namespace pdv::store

#include "store/data_dir.h"

#include <glib.h>

#include <string>

#include "build_config.h"

namespace pdv::store {

std::filesystem::path default_data_dir() {
  // Read the environment at call time (GLib caches its own answer for the whole process).
  const char* xdg = g_getenv("XDG_DATA_HOME");
  std::filesystem::path base = (xdg && g_path_is_absolute(xdg))
                                   ? std::filesystem::path(xdg)
                                   : std::filesystem::path(g_get_home_dir()) / ".local/share";
  return base / build::bundle_id;
}

result<std::filesystem::path> file_in_data_dir(const std::filesystem::path& data_dir,
                                               std::string_view name) {
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
                     name != window_state_file_name;
  if (!plain) {
    return fail("store path `" + std::string(name) + "` is not a file name in the data directory");
  }
  // A save writes ".<name>.XXXXXX" first, which must fit the file system's name limit too.
  if (name.size() > max_store_name_length) {
    return fail("store path `" + std::string(name.substr(0, 32)) + "...` is longer than " +
                std::to_string(max_store_name_length) + " bytes");
  }
  return data_dir / std::string(name);
}

}  // namespace pdv::store

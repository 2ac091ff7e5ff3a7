#include "store/private_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "build_config.h"
#include "store/data_dir.h"

namespace pdv::store {

namespace {

// Read at call time, like the data folder: GLib caches its own answer for the whole process.
std::filesystem::path xdg_dir(const char* variable, const char* fallback) {
  const char* xdg = g_getenv(variable);
  const std::filesystem::path base = (xdg && g_path_is_absolute(xdg))
                                         ? std::filesystem::path(xdg)
                                         : std::filesystem::path(g_get_home_dir()) / fallback;
  return base / build::bundle_id;
}

// Folders are descended by descriptor (openat with O_NOFOLLOW), so a link swapped in for a folder
// while the walk runs leads nowhere outside it. Owns `dir_fd`.
void tighten_folder(int dir_fd, int depth) {
  DIR* listing = ::fdopendir(dir_fd);
  if (!listing) {
    ::close(dir_fd);
    return;
  }
  const uid_t me = ::geteuid();
  // First, so that nobody else can swap what is listed below while it is changed.
  ::fchmod(dir_fd, 0700);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (info.st_uid != me) continue;
    if (S_ISREG(info.st_mode)) {
      if ((info.st_mode & 07777) != 0600) ::fchmodat(dir_fd, entry->d_name, 0600, 0);
    } else if (S_ISDIR(info.st_mode) && depth < 32) {
      const int child =
          ::openat(dir_fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) tighten_folder(child, depth + 1);
    }
  }
  ::closedir(listing);
}

}  // namespace

std::filesystem::path default_state_dir() {
  return xdg_dir("XDG_STATE_HOME", ".local/state");
}

std::filesystem::path default_cache_dir() {
  return xdg_dir("XDG_CACHE_HOME", ".cache");
}

void tighten_private_tree(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
    ::close(fd);
    return;
  }
  tighten_folder(fd, 0);
}

std::string foreign_folder_text(const std::filesystem::path& dir) {
  return "A pasta " + dir.string() +
         " não pertence a este usuário ou pode ser alterada por outros usuários, e o PDV não vai "
         "usá-la. Corrija o dono e as permissões da pasta (ou remova-a) e abra o PDV novamente.";
}

status check_own_folder(const std::filesystem::path& dir) {
  const uid_t me = ::geteuid();
  struct stat link {};
  if (::lstat(dir.c_str(), &link) != 0) return ok();
  if (link.st_uid != me) return fail(foreign_folder_text(dir));
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) return ok();
  if (info.st_uid != me) return fail(foreign_folder_text(dir));
  // The operator's own folder left open (an older terminal, a loose umask) is closed again.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && ::chmod(dir.c_str(), 0700) != 0)
    return fail(foreign_folder_text(dir));
  return ok();
}

status check_private_folders() {
  for (const auto& dir : {default_data_dir(), default_state_dir(), default_cache_dir()})
    if (auto own = check_own_folder(dir); !own) return own;
  return ok();
}

void tighten_private_folders() {
  for (const auto& dir : {default_data_dir(), default_state_dir(), default_cache_dir()})
    tighten_private_tree(dir);
}

}  // namespace pdv::store

#include "support/diagnostics_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

namespace pdv::support {

namespace {

// The keys whose values are kept: what support needs to see, nothing secret or personal.
constexpr std::array<std::string_view, 4> kept_keys = {
    "@STORAGE_KEY_PRINTER_STATE",
    "@STORAGE_KEY_EVENT_SESSION",
    "@STORAGE_KEY_APP_MODE_SESSION",
    "@STORAGE_KEY_APP_MODULE_SESSION",
};

bool add_entry(archive* out, const std::string& name, const std::string& bytes) {
  std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                      &archive_entry_free);
  archive_entry_set_pathname(entry.get(), name.c_str());
  archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), 0600);
  archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
  if (archive_write_header(out, entry.get()) != ARCHIVE_OK) return false;
  return bytes.empty() || archive_write_data(out, bytes.data(), bytes.size()) ==
                              static_cast<la_ssize_t>(bytes.size());
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

json settings_without_secrets(const json& settings) {
  json out = json::object();
  if (!settings.is_object()) return out;
  for (const auto& [key, value] : settings.items()) {
    bool kept = false;
    for (const auto name : kept_keys) kept = kept || key == name;
    out[key] = kept ? value : json("(omitido)");
  }
  return out;
}

json printers_of(const json& settings) {
  const auto state = settings.find("@STORAGE_KEY_PRINTER_STATE");
  if (state == settings.end()) return json::array();
  // The page stores JSON values; older runs stored the JSON text of them.
  json parsed =
      state->is_string() ? json::parse(state->get<std::string>(), nullptr, false) : *state;
  if (parsed.is_object()) {
    const auto list = parsed.find("printers");
    if (list != parsed.end() && list->is_array()) return *list;
  }
  return parsed.is_array() ? parsed : json::array();
}

std::string archive_name(std::time_t now) {
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[64];
  std::strftime(text, sizeof text, "pdv-diagnostico-%Y%m%d-%H%M%S.tar.gz", &parts);
  return text;
}

status write_diagnostics_archive(const std::filesystem::path& file, const diagnostics& content) {
  // The folder may be shared (a pen drive, a common download folder): the archive is written to
  // a new file that nobody else can have made or pointed elsewhere (O_EXCL, never through a
  // symbolic link), readable by the operator only, and renamed into place once complete.
  std::string temp =
      (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
  // mkostemp: O_CREAT | O_EXCL, mode 0600.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return fail("cannot create " + temp + ": " + std::strerror(errno));
  std::error_code ignored;
  const auto abandon = [&](const std::string& why) {
    std::filesystem::remove(temp, ignored);
    return fail("cannot write " + file.string() + (why.empty() ? "" : ": " + why));
  };
  std::unique_ptr<archive, decltype(&archive_write_free)> out(archive_write_new(),
                                                              &archive_write_free);
  if (!out) {
    ::close(fd);
    return abandon("libarchive could not start");
  }
  archive_write_set_format_pax_restricted(out.get());
  archive_write_add_filter_gzip(out.get());
  // libarchive writes to the descriptor and leaves closing it to us.
  if (archive_write_open_fd(out.get(), fd) != ARCHIVE_OK) {
    const std::string error = archive_error_string(out.get());
    ::close(fd);
    return abandon(error);
  }
  bool written = true;
  for (const auto& log : content.log_files) {
    written = written && add_entry(out.get(), "logs/" + log.filename().string(), read_file(log));
  }
  written = written && add_entry(out.get(), "settings.json", content.settings.dump(2) + "\n");
  written = written && add_entry(out.get(), "versions.json", content.versions.dump(2) + "\n");
  written = written && add_entry(out.get(), "printers.json", content.printers.dump(2) + "\n");
  const std::string error = written ? "" : archive_error_string(out.get());
  const bool closed = archive_write_close(out.get()) == ARCHIVE_OK;
  const bool synced = ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || !closed || !synced) return abandon(error);
  if (::rename(temp.c_str(), file.c_str()) != 0) return abandon(std::strerror(errno));
  return ok();
}

}  // namespace pdv::support

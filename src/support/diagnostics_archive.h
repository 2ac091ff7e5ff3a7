// The support archive the about screen exports: the log files, the settings file without
// anything secret or personal, the versions and the printers configured, in one .tar.gz.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/result.h"
#include "bridge/json.h"

namespace pdv::support {

struct diagnostics {
  std::vector<std::filesystem::path> log_files;  // each stored as logs/<name>
  json settings;                                 // the settings file, already cleaned
  json versions;
  json printers;
};

// The settings file's content with only the keys that carry no secret and nothing about a
// person (printer, remembered event and sale module) kept; every other key is listed with the
// value "(omitido)", so support sees what was there without what it held.
json settings_without_secrets(const json& settings);

// The printers configured: the printer state's list, or an empty list.
json printers_of(const json& settings);

// "pdv-diagnostico-20261215-170000.tar.gz" for the local time `now`.
std::string archive_name(std::time_t now);

// Writes `content` as a gzip-compressed tar file at `file` (libarchive): logs/…, settings.json,
// versions.json, printers.json. The archive is made as a new hidden file beside `file`
// (exclusive create, no symbolic link followed, mode 0600) and renamed over `file` when complete;
// a failure leaves no partial file behind.
status write_diagnostics_archive(const std::filesystem::path& file, const diagnostics& content);

}  // namespace pdv::support

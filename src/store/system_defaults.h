// The system-wide defaults file an administrator writes once per counter
// (/etc/pdv/defaults.json): what every user's settings start from while they lack a value.
#pragma once

#include <filesystem>
#include <string>

#include "bridge/json.h"

namespace pdv::store {

// Where the package documents the file; PDV_DEFAULTS_FILE names another (tests, trials).
std::filesystem::path system_defaults_path();

// The defaults of one run, read once. A file that is missing gives none; one that cannot be
// read, is not JSON or holds a printer the printer settings screen would refuse gives none
// either, and `problem()` says why (for the support log): a half-applied file would
// set a counter up differently from the administrator's intent.
//
// The file:
//   {"printers": [{"name": "Caixa 1", "model": "elgin-i9", "connectionType": "ethernet",
//                  "connectionAddress": "192.168.0.50", "paperWidth": 80, "openDrawer": true}]}
class system_defaults {
 public:
  system_defaults() = default;
  explicit system_defaults(const std::filesystem::path& file);

  // The default of settings key `key` in the settings file `path` (".state.dat"), or null.
  json value_for(std::string_view path, std::string_view key) const;

  const std::string& problem() const { return m_problem; }

 private:
  json m_printer_state;  // the printer state the file makes, or null
  std::string m_problem;
};

}  // namespace pdv::store

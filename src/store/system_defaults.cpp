#include "store/system_defaults.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bridge/json_depth.h"
#include "store/printer_record_check.h"

namespace pdv::store {
namespace {

// The settings file the page keeps its keys in (ui/src/core/storage/SettingsStore.ts).
constexpr std::string_view settings_file_name = ".state.dat";

// A defaults file is a few printers: anything larger is not one.
constexpr std::streamsize max_defaults_size = 64 * 1024;

// The record the printer settings screen would have saved for a printer of the file: an id of
// its own, and the full paper width the screen turns on for printers added now.
json screen_record_of(const json& printer, std::size_t index) {
  json record = printer;
  if (!record.contains("id")) record["id"] = "defaults-" + std::to_string(index + 1);
  if (!record.contains("name")) record["name"] = "Padrão";
  if (!record.contains("paperWidth")) record["paperWidth"] = 80;
  if (!record.contains("fullWidth")) record["fullWidth"] = true;
  // Kept only when on, as the screen does.
  if (record.value("openDrawer", false) != true) record.erase("openDrawer");
  return record;
}

}  // namespace

std::filesystem::path system_defaults_path() {
  if (const char* chosen = std::getenv("PDV_DEFAULTS_FILE"); chosen && *chosen) return chosen;
  return "/etc/pdv/defaults.json";
}

system_defaults::system_defaults(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    m_problem = "the defaults file " + file.string() + " cannot be read";
    return;
  }
  std::string text(static_cast<std::size_t>(max_defaults_size) + 1, '\0');
  in.read(text.data(), max_defaults_size + 1);
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (static_cast<std::streamsize>(text.size()) > max_defaults_size) {
    m_problem = "the defaults file " + file.string() + " is larger than 64 KB";
    return;
  }
  json parsed = json_nesting_exceeds(text) ? json() : json::parse(text, nullptr, false);
  if (!parsed.is_object()) {
    m_problem = "the defaults file " + file.string() + " is not a JSON object";
    return;
  }
  const auto printers = parsed.find("printers");
  if (printers == parsed.end()) return;
  if (!printers->is_array()) {
    m_problem = "\"printers\" in " + file.string() + " is not a list";
    return;
  }
  json records = json::array();
  for (std::size_t i = 0; i < printers->size(); ++i) {
    json record = screen_record_of((*printers)[i], i);
    if (auto refusal = printer_record_refusal(record)) {
      m_problem = "printer " + std::to_string(i + 1) + " of " + file.string() + ": " + *refusal;
      return;
    }
    records.push_back(std::move(record));
  }
  if (!records.empty()) m_printer_state = {{"printers", records}, {"settings", nullptr}};
}

json system_defaults::value_for(std::string_view path, std::string_view key) const {
  if (path == settings_file_name && key == printer_state_key) return m_printer_state;
  return nullptr;
}

}  // namespace pdv::store

#include "store/settings_store.h"

#include <glib.h>

#include <fstream>
#include <sstream>

#include "store/atomic_file.h"
#include "store/data_dir.h"

namespace pdv::store {

namespace {

result<json> read_object(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(std::string("cannot open ") + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  json parsed = json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded()) return fail("the file is not valid JSON");
  if (!parsed.is_object())
    return fail(std::string("expected a JSON object, found ") + parsed.type_name());
  return parsed;
}

}  // namespace

settings_store::settings_store(std::filesystem::path file, std::string name)
    : m_file(std::move(file)), m_name(std::move(name)) {
  auto loaded = read_object(m_file);
  if (loaded) {
    m_values = std::move(loaded).value();
  } else {
    g_warning("Failed to load store %s from disk: %s. Falling back to default values.",
              m_name.c_str(), loaded.error_text().c_str());
  }
}

void settings_store::set(const std::string& key, json value) {
  m_values[key] = std::move(value);
}

json settings_store::get(const std::string& key) const {
  const auto found = m_values.find(key);
  return found == m_values.end() ? json(nullptr) : *found;
}

void settings_store::remove(const std::string& key) {
  m_values.erase(key);
}

status settings_store::save() const {
  if (auto made = make_directories(m_file.parent_path()); !made) return made;
  return write_file_atomically(m_file, to_json_text(m_values));
}

settings_stores::settings_stores(std::filesystem::path data_dir)
    : m_data_dir(std::move(data_dir)) {}

result<settings_store*> settings_stores::open(std::string_view path) {
  if (const auto found = m_stores.find(path); found != m_stores.end()) return found->second.get();
  auto file = file_in_data_dir(m_data_dir, path);
  if (!file) return fail(file.error_text());
  auto store = std::make_unique<settings_store>(file.value(), std::string(path));
  settings_store* opened = store.get();
  m_stores.emplace(std::string(path), std::move(store));
  return opened;
}

void settings_stores::save_all() const {
  for (const auto& [path, store] : m_stores) {
    if (auto saved = store->save(); !saved) {
      g_warning("failed to save store %s with error %s", path.c_str(), saved.error_text().c_str());
    }
  }
}

}  // namespace pdv::store

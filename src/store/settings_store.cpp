#include "store/settings_store.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <cerrno>

#include "bridge/json_depth.h"
#include "store/atomic_file.h"
#include "store/data_dir.h"
#include "store/file_lock.h"
#include "store/regular_file.h"

namespace pdv::store {

namespace {

// What was found on disk for a store.
enum class found_kind {
  object,      // a JSON object: the store starts from it
  missing,     // no file: the store starts empty
  unusable,    // read, but not a JSON object: kept aside, the store starts empty
  unreadable,  // there, but could not be read: never overwritten in this run
};

struct found_file {
  found_kind kind = found_kind::missing;
  json values = json::object();
  std::string problem;
};

found_file read_store_file(const std::filesystem::path& file) {
  // A FIFO or a device in the file's place is refused, never waited on, and kept aside.
  auto read = read_regular_file(file);
  using found = regular_file_text::found;
  if (read.kind == found::missing) return {found_kind::missing, json::object(), read.problem};
  if (read.kind == found::not_regular) return {found_kind::unusable, {}, read.problem};
  if (read.kind == found::unreadable) return {found_kind::unreadable, {}, read.problem};
  const std::string& text = read.text;
  // Checked before parsing: freeing a value nested this deep would overflow the stack.
  if (json_nesting_exceeds(text)) return {found_kind::unusable, {}, "the file nests too deeply"};
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return {found_kind::unusable, {}, "the file is not valid JSON"};
  if (!parsed.is_object())
    return {found_kind::unusable,
            {},
            std::string("expected a JSON object, found ") + parsed.type_name()};
  return {found_kind::object, std::move(parsed), {}};
}

bool blank(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::file_size(file, error) == 0 && !error;
}

// Keeps an unusable settings file aside; says where, for the warning.
std::string set_aside(const std::filesystem::path& file) {
  if (blank(file)) return {};
  auto aside = keep_file_aside(file);
  return aside.empty() ? " (it could not be kept aside)" : " (kept as " + aside.string() + ")";
}

}  // namespace

settings_store::settings_store(std::filesystem::path file, std::string name)
    : m_file(std::move(file)), m_name(std::move(name)) {
  // Held while leftovers go and a bad file is kept aside, so another process's save in progress
  // is never taken for either. Without a folder there is nothing to read and no lock to take.
  std::optional<file_lock> lock;
  if (std::error_code error; std::filesystem::is_directory(m_file.parent_path(), error)) {
    if (auto taken = file_lock::acquire(m_file)) lock.emplace(std::move(taken.value()));
  }
  remove_leftover_temp_files(m_file);
  auto found = read_store_file(m_file);
  switch (found.kind) {
    case found_kind::object:
      m_values = std::move(found.values);
      return;
    case found_kind::missing:
      return;
    case found_kind::unreadable:
      m_unreadable = std::move(found.problem);
      g_warning(
          "Failed to load store %s from disk: %s. The file is kept as it is and this run "
          "saves nothing to it.",
          m_name.c_str(), m_unreadable.c_str());
      return;
    case found_kind::unusable:
      break;
  }
  g_warning("Failed to load store %s from disk: %s%s. Falling back to default values.",
            m_name.c_str(), found.problem.c_str(), set_aside(m_file).c_str());
}

void settings_store::set(const std::string& key, json value) {
  m_changes[key] = value;
  m_values[key] = std::move(value);
}

json settings_store::get(const std::string& key) const {
  const auto found = m_values.find(key);
  return found == m_values.end() ? json(nullptr) : *found;
}

void settings_store::remove(const std::string& key) {
  m_changes[key] = std::nullopt;
  m_values.erase(key);
}

status settings_store::save() {
  if (!m_unreadable.empty())
    return fail("the settings file " + m_file.string() + " could not be read (" + m_unreadable +
                "); it is kept as it is and nothing is saved over it until the application "
                "restarts with it readable");
  if (auto made = make_directories(m_file.parent_path()); !made) return made;
  // Another process (`pdv invoke` beside the terminal) may have saved since this one loaded:
  // read the file again under the lock and write it back with this store's changes on top.
  auto lock = file_lock::acquire(m_file);
  if (!lock) return fail(lock.error_text());
  auto found = read_store_file(m_file);
  json merged;
  switch (found.kind) {
    case found_kind::object:
      merged = std::move(found.values);
      for (const auto& [key, value] : m_changes) {
        if (value)
          merged[key] = *value;
        else
          merged.erase(key);
      }
      break;
    case found_kind::missing:
      merged = m_values;
      break;
    case found_kind::unusable:
      g_warning("The settings file %s changed into something unusable: %s%s. It is replaced.",
                m_name.c_str(), found.problem.c_str(), set_aside(m_file).c_str());
      merged = m_values;
      break;
    case found_kind::unreadable:
      return fail("the settings file " + m_file.string() + " cannot be read again (" +
                  found.problem + "); nothing is saved over it");
  }
  if (auto written = write_file_atomically(m_file, to_json_text(merged)); !written) return written;
  m_values = std::move(merged);
  m_changes.clear();
  return ok();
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

void settings_stores::save_all() {
  for (const auto& [path, store] : m_stores) {
    if (auto saved = store->save(); !saved) {
      g_warning("failed to save store %s with error %s", path.c_str(), saved.error_text().c_str());
    }
  }
}

}  // namespace pdv::store

// The key-value settings files the page keeps between runs (".state.dat").
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/result.h"
#include "bridge/json.h"

namespace pdv::store {

// One settings file held in memory. Set and remove change only memory; save writes the file.
// Other processes (`pdv invoke`) may save the same file meanwhile: each save holds the file's
// lock (store/file_lock.h), reads the file again and writes it with this store's own changes
// on top, so neither process loses the other's keys.
class settings_store {
 public:
  // Loads `file`, after removing temporary files that interrupted saves left beside it. A file
  // that is missing or not a JSON object gives an empty store (the latter is first kept aside as
  // "<name>.invalid-<date>-<time>"); a file that exists but cannot be read gives an empty store
  // whose saves are refused, so that it is never overwritten. Warnings name `name`.
  settings_store(std::filesystem::path file, std::string name);

  void set(const std::string& key, json value);
  // The stored value, or null when the key is absent.
  json get(const std::string& key) const;
  void remove(const std::string& key);
  // Writes the file as compact JSON, creating the data directory if needed: what it holds now
  // with the keys set or removed here since the last save applied over it (all of memory when
  // the file is missing or unusable). Memory then holds what was written, other processes' keys
  // included. On failure the file and memory are left as they were. Refused when the file
  // existed at load but could not be read.
  status save();

  const std::string& name() const { return m_name; }
  // Everything the store holds now (a JSON object).
  const json& values() const { return m_values; }

 private:
  std::filesystem::path m_file;
  std::string m_name;
  json m_values = json::object();
  // Keys set (a value) or removed (none) since the last save.
  std::map<std::string, std::optional<json>> m_changes;
  std::string m_unreadable;  // why the file could not be read at load; empty when it could
};

// The settings stores of one run, keyed by file name, each loaded on first use.
class settings_stores {
 public:
  explicit settings_stores(std::filesystem::path data_dir);

  // The store for file name `path`, loading it on first use; refuses names outside the data
  // directory. The pointer stays valid for the life of this object.
  result<settings_store*> open(std::string_view path);

  // Saves every store used in this run; failures are logged, not returned.
  void save_all();

 private:
  std::filesystem::path m_data_dir;
  std::map<std::string, std::unique_ptr<settings_store>, std::less<>> m_stores;
};

}  // namespace pdv::store

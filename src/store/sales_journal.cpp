#include "store/sales_journal.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <memory>

#include "bridge/json_depth.h"
#include "store/atomic_file.h"

namespace pdv::store {

namespace {

constexpr std::array journal_members{
    "id",          "numero", "pointOfSaleId", "pointOfSale", "eventId",
    "event",       "module", "time",          "total",       "paymentMethod",
    "paymentType", "status", "printedAt",     "reprints",    "lastReprintAt",
};

json empty_journal(std::string_view account) {
  return json{{"account", std::string(account)}, {"entries", json::array()}};
}

std::string sha256_hex(std::string_view text) {
  std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(g_checksum_new(G_CHECKSUM_SHA256),
                                                                  &g_checksum_free);
  g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(text.data()),
                    static_cast<gssize>(text.size()));
  return g_checksum_get_string(checksum.get());
}

// A journal as found on disk: the parsed document, or why it cannot be used.
struct loaded_journal {
  bool missing = false;
  json document;
  std::string problem;  // empty when the document is usable
};

loaded_journal read_journal(const std::filesystem::path& file) {
  gchar* contents = nullptr;
  gsize length = 0;
  GError* failure = nullptr;
  if (!g_file_get_contents(file.c_str(), &contents, &length, &failure)) {
    const bool missing = g_error_matches(failure, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    std::string problem = failure ? failure->message : "cannot be read";
    g_clear_error(&failure);
    return {missing, {}, missing ? std::string() : problem};
  }
  const std::string text(contents, length);
  g_free(contents);
  // Checked before parsing: freeing a value nested this deep would overflow the stack.
  if (json_nesting_exceeds(text)) return {false, {}, "the file nests too deeply"};
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return {false, {}, "the file is not valid JSON"};
  if (!parsed.is_object() || !parsed.contains("entries") || !parsed["entries"].is_array())
    return {false, {}, "the file is not a journal (no list of entries)"};
  // Entries are objects with an id; anything else is dropped rather than shown.
  auto& entries = parsed["entries"];
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const json& e) { return !e.is_object() || !e.contains("id"); }),
                entries.end());
  return {false, std::move(parsed), {}};
}

// The usable journal of `file`, or an empty one after keeping an unusable file aside.
json load_or_start_over(const std::filesystem::path& file, std::string_view account) {
  remove_leftover_temp_files(file);
  auto found = read_journal(file);
  if (found.missing) return empty_journal(account);
  if (found.problem.empty()) {
    // Pruning reads every file without knowing whose it is: the name stays as written.
    if (!account.empty()) found.document["account"] = std::string(account);
    return std::move(found.document);
  }
  const auto aside = keep_file_aside(file);
  g_warning("The sales journal %s cannot be used: %s; %s. A new one is started.", file.c_str(),
            found.problem.c_str(),
            aside.empty() ? "it could not be kept aside" : ("kept as " + aside.string()).c_str());
  return empty_journal(account);
}

std::int64_t millis_since_epoch(std::chrono::system_clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

json::iterator find_entry(json& entries, const json& id) {
  return std::find_if(entries.begin(), entries.end(),
                      [&id](const json& e) { return e.value("id", json()) == id; });
}

bool is_plain(const json& value) {
  return value.is_null() || value.is_string() || value.is_number() || value.is_boolean();
}

}  // namespace

bool is_journal_member(std::string_view name) {
  return std::find(journal_members.begin(), journal_members.end(), name) != journal_members.end();
}

sales_journals::sales_journals(std::filesystem::path dir) : m_dir(std::move(dir)) {}

std::filesystem::path sales_journals::file_of(std::string_view account) const {
  return m_dir / (sha256_hex(account) + ".json");
}

void sales_journals::prune(std::chrono::system_clock::time_point now) {
  const auto oldest = millis_since_epoch(now - journal_max_age);
  std::error_code error;
  for (std::filesystem::directory_iterator it(m_dir, error), end; !error && it != end;
       it.increment(error)) {
    const auto& file = it->path();
    if (file.extension() != ".json" || file.filename().string().front() == '.') continue;
    json journal = load_or_start_over(file, "");
    auto& entries = journal["entries"];
    const auto before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [oldest](const json& e) {
                                   const auto& time = e.value("time", json());
                                   return time.is_number() && time.get<double>() < oldest;
                                 }),
                  entries.end());
    if (entries.size() == before) continue;
    if (auto saved = write_file_atomically(file, to_json_text(journal)); !saved)
      g_warning("failed to prune the sales journal: %s", saved.error_text().c_str());
  }
}

result<json*> sales_journals::open(std::string_view account) {
  if (account.empty()) return fail("no account given for the sales journal");
  if (auto found = m_loaded.find(account); found != m_loaded.end()) return &found->second;
  auto [placed, added] =
      m_loaded.emplace(std::string(account), load_or_start_over(file_of(account), account));
  return &placed->second;
}

status sales_journals::save(std::string_view account, const json& journal) const {
  if (auto made = make_directories(m_dir); !made) return made;
  return write_file_atomically(file_of(account), to_json_text(journal));
}

result<json> sales_journals::list(std::string_view account) {
  auto journal = open(account);
  if (!journal) return fail(journal.error_text());
  json entries = (*journal.value())["entries"];
  std::stable_sort(entries.begin(), entries.end(), [](const json& a, const json& b) {
    const auto time_of = [](const json& e) {
      const auto& t = e.value("time", json());
      return t.is_number() ? t.get<double>() : 0.0;
    };
    return time_of(a) > time_of(b);
  });
  return entries;
}

result<json> sales_journals::record(std::string_view account, const json& entry) {
  if (!entry.is_object()) return fail("a journal entry must be an object");
  const auto& id = entry.value("id", json());
  if (!id.is_number() && !id.is_string()) return fail("a journal entry needs an id");
  for (const auto& [name, value] : entry.items()) {
    if (!is_journal_member(name)) return fail("a journal entry has no member " + name);
    if (!is_plain(value)) return fail("the journal member " + name + " must be a plain value");
  }
  auto journal = open(account);
  if (!journal) return fail(journal.error_text());
  // Changed on a copy: memory follows only a save that reached the disk.
  json next = *journal.value();
  auto& entries = next["entries"];
  auto found = find_entry(entries, id);
  if (found == entries.end()) {
    entries.push_back(entry);
    found = std::prev(entries.end());
  } else {
    for (const auto& [name, value] : entry.items()) (*found)[name] = value;
  }
  json stored = *found;
  if (auto saved = save(account, next); !saved) return fail(saved.error_text());
  *journal.value() = std::move(next);
  return stored;
}

result<json> sales_journals::count_reprint(std::string_view account, const json& id,
                                           std::int64_t at_ms) {
  auto journal = open(account);
  if (!journal) return fail(journal.error_text());
  auto& entries = (*journal.value())["entries"];
  const auto found = find_entry(entries, id);
  if (found == entries.end()) return fail("the sale is not in the journal");
  const auto& count = found->value("reprints", json());
  return record(account, json{{"id", id},
                              {"reprints", (count.is_number() ? count.get<int>() : 0) + 1},
                              {"lastReprintAt", at_ms}});
}

}  // namespace pdv::store

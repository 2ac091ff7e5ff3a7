#include "store/ledger/journal_migration.h"

#include <glib.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "bridge/json_depth.h"
#include "store/ledger/ledger_members.h"
#include "store/ledger/ledger_rows.h"

namespace pdv::store {

namespace {

// A journal far above 500 sales a day kept for 30 days.
constexpr std::uintmax_t max_journal_bytes = 256ull * 1024 * 1024;
// How many cut points a file cut short is tried at, from its end: the last whole entry is a few
// nested objects before the cut.
constexpr int max_salvage_attempts = 64;

std::vector<json> entries_of(json& document) {
  std::vector<json> entries;
  for (auto& entry : document["entries"])
    if (entry.is_object()) entries.push_back(std::move(entry));
  return entries;
}

bool is_journal(const json& document) {
  return document.is_object() && document.contains("entries") && document["entries"].is_array();
}

std::string account_of(const json& document) {
  const auto& account = document.value("account", json());
  return account.is_string() ? account.get<std::string>() : std::string();
}

// The journal was written compact, entry after entry: cut at the end of the last whole entry
// ("}" followed by "," or the end) and closed, it parses.
std::optional<json> salvage_cut_journal(const std::string& text) {
  if (!text.starts_with("{\"account\":") && !text.starts_with("{\"entries\":")) return std::nullopt;
  int attempts = 0;
  for (auto end = text.rfind('}'); end != std::string::npos && attempts < max_salvage_attempts;
       end = end == 0 ? std::string::npos : text.rfind('}', end - 1), ++attempts) {
    const std::string closed = text.substr(0, end + 1) + "]}";
    if (json_nesting_exceeds(closed)) continue;
    json parsed = json::parse(closed, nullptr, false);
    if (!parsed.is_discarded() && is_journal(parsed)) return parsed;
  }
  return std::nullopt;
}

std::string read_all(const std::filesystem::path& file, std::string& problem) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) {
    problem = error.message();
    return {};
  }
  if (size > max_journal_bytes) {
    problem = "the file is too large to be a journal";
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) problem = "the file cannot be read";
  return text.str();
}

std::string former_key_of(const json& entry) {
  const auto& key = entry.value("idempotencyKey", json());
  if (key.is_string() && !key.get_ref<const std::string&>().empty()) return key.get<std::string>();
  const auto& id = entry.value("id", json());
  if (id.is_string() && !id.get_ref<const std::string&>().empty())
    return "legacy:" + id.get<std::string>();
  if (id.is_number()) return "legacy:" + to_json_text(id);
  return {};
}

double time_of(const json& entry) {
  const auto& time = entry.value("time", json());
  return time.is_number() ? time.get<double>() : 0.0;
}

status record_recovery(sqlite_db& db, const std::string& account, std::int64_t at, std::size_t rows,
                       const std::string& kept_as) {
  auto insert =
      db.prepare("INSERT INTO recoveries (account, at, rows, kept_as) VALUES (?, ?, ?, ?)");
  if (!insert) return fail(insert.error_text());
  return insert.value()
      .bind(1, account)
      .bind(2, at)
      .bind(3, static_cast<std::int64_t>(rows))
      .bind(4, kept_as)
      .run();
}

// One file into the ledger, in one transaction; answers the entries that moved.
result<std::size_t> migrate_file(sqlite_db& db, const former_journal& journal,
                                 const std::filesystem::path& renamed, std::int64_t now_ms) {
  auto transaction = sqlite_transaction::begin(db);
  if (!transaction) return fail(transaction.error_text());
  std::vector<json> entries = journal.entries;
  // Oldest first: of two entries giving the same order id, the newer keeps it.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const json& a, const json& b) { return time_of(a) < time_of(b); });
  std::size_t moved = 0;
  // Entries of a file that does not say whose they are would be nobody's: they stay in the file.
  if (journal.account.empty()) entries.clear();
  for (const auto& entry : entries) {
    const json change = ledger_change_of_former_entry(entry);
    if (change.is_null()) continue;
    auto there = read_entry(db, journal.account, change["key"].get<std::string>());
    if (!there) return fail(there.error_text());
    if (!there.value().is_null()) continue;  // moved by an earlier run cut before its rename
    if (auto written = write_entry_change(db, journal.account, change); !written)
      return fail(written.error_text());
    ++moved;
  }
  if (journal.damaged)
    if (auto recorded =
            record_recovery(db, journal.account, now_ms, moved, renamed.filename().string());
        !recorded)
      return fail(recorded.error_text());
  if (auto committed = transaction.value().commit(); !committed)
    return fail(committed.error_text());
  return moved;
}

}  // namespace

former_journal read_former_journal(const std::filesystem::path& file) {
  former_journal journal;
  std::string problem;
  const std::string text = read_all(file, problem);
  if (!problem.empty()) return {{}, {}, true, problem};
  if (json_nesting_exceeds(text)) return {{}, {}, true, "the file nests too deeply"};
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    auto salvaged = salvage_cut_journal(text);
    if (!salvaged) return {{}, {}, true, "the file is not valid JSON"};
    return {account_of(*salvaged), entries_of(*salvaged), true, "the file is cut short"};
  }
  if (!is_journal(document))
    return {document.is_object() ? account_of(document) : std::string(),
            {},
            true,
            "the file is not a journal (no list of entries)"};
  return {account_of(document), entries_of(document), false, {}};
}

json ledger_change_of_former_entry(const json& entry) {
  const std::string key = former_key_of(entry);
  if (key.empty()) return nullptr;
  json change{{"key", key}};
  for (const auto& [name, value] : entry.items()) {
    if (name == "idempotencyKey" || name == "key") continue;
    const auto* member = find_member(name);
    // A member of the wrong shape is left out rather than the sale.
    if (!member || value.is_null() || !check_member(*member, value)) continue;
    change[name] = value;
  }
  return change;
}

result<std::size_t> migrate_former_journals(sqlite_db& db, const std::filesystem::path& dir,
                                            std::int64_t now_ms) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    const auto& file = it->path();
    if (file.extension() == ".json" && file.filename().string().front() != '.')
      files.push_back(file);
  }
  std::sort(files.begin(), files.end());
  std::size_t moved = 0;
  for (const auto& file : files) {
    const former_journal journal = read_former_journal(file);
    const auto renamed = std::filesystem::path(file.string() + migrated_suffix);
    if (journal.damaged)
      g_warning("The sales journal %s is damaged (%s): %zu entries could be read.", file.c_str(),
                journal.problem.c_str(), journal.entries.size());
    auto migrated = migrate_file(db, journal, renamed, now_ms);
    if (!migrated)
      return fail("cannot move " + file.string() + " into the ledger: " + migrated.error_text());
    moved += migrated.value();
    std::filesystem::rename(file, renamed, error);
    if (error) return fail("cannot rename " + file.string() + ": " + error.message());
    // The former journal's lock file has no use any more.
    std::filesystem::remove(file.string() + ".lock", error);
  }
  return moved;
}

}  // namespace pdv::store

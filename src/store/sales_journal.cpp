/*
 * Keeps each account's sales in a JSON file of its own, written whole at each change. A change
 * locks the file, takes the parsed document from memory if the file is still the one it was read
 * from, edits it, merges the changes held from earlier failed saves and saves. When the edit or
 * the save fails, the document in memory is dropped and the next call reads the disk. Locks are
 * taken in one order, the file's, then m_mutex, then m_held_mutex; another order could deadlock.
 */
#include "store/sales_journal.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "bridge/json_depth.h"
#include "store/atomic_file.h"
#include "store/file_lock.h"
#include "store/regular_file.h"

namespace pdv::store {

namespace {

// A closed list: check_entry refuses other names, apart from request and items, so a new member
// has to be added here before a caller can send it.
constexpr std::array plain_members{
    "id",          "numero",         "pointOfSaleId", "pointOfSale",    "eventId",
    "event",       "module",         "time",          "total",          "paymentMethod",
    "paymentType", "status",         "refusal",       "idempotencyKey", "saleKey",
    "printState",  "printStartedAt", "pagesTaken",    "pagesTotal",     "printedAt",
    "reprints",    "lastReprintAt",
};

// The order request's own members: nothing else of the page's state rides along.
constexpr std::array request_members{"cadastro", "evento",       "pagamento",  "cupom",
                                     "desconto", "ingressoList", "produtoList"};
constexpr std::array item_members{"name", "quantity", "amount"};

// Far above a 50-item sale; a bound so a bad caller cannot make every save slow.
constexpr std::size_t max_request_bytes = 64 * 1024;
constexpr int max_request_depth = 6;
// The refusal text in check_items states this number too, so the two change together.
constexpr std::size_t max_items = 200;

template <std::size_t N>
bool is_one_of(const std::array<const char*, N>& names, std::string_view name) {
  // Compares the text, not the pointers, because `name` is a string_view.
  return std::find(names.begin(), names.end(), name) != names.end();
}

json empty_journal(std::string_view account) {
  return json{{"account", std::string(account)}, {"entries", json::array()}};
}

// The hex digits make a valid file name of an account with any characters in it. The string GLib
// answers belongs to the checksum, so it is copied into the result before the checksum is freed.
std::string sha256_hex(std::string_view text) {
  std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(g_checksum_new(G_CHECKSUM_SHA256),
                                                                  &g_checksum_free);
  g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(text.data()),
                    static_cast<gssize>(text.size()));
  return g_checksum_get_string(checksum.get());
}

// A journal as found on disk: the parsed document, or why it cannot be used.
struct loaded_journal {
  // Kept apart from `problem`: a missing file quietly starts an empty journal, while an unusable
  // one is first put aside with a warning.
  bool missing = false;
  json document;
  std::string problem;  // empty when the document is usable
};

loaded_journal read_journal(const std::filesystem::path& file) {
  // A FIFO or a device in the journal's place is refused, never waited on, and kept aside.
  auto read = read_regular_file(file);
  if (read.kind == regular_file_text::found::missing) return {true, {}, {}};
  if (read.kind != regular_file_text::found::text) return {false, {}, read.problem};
  const std::string& text = read.text;
  // Checked before parsing: freeing a value nested this deep would overflow the stack.
  if (json_nesting_exceeds(text)) return {false, {}, "the file nests too deeply"};
  // The last argument turns exceptions off; bad JSON comes back as a discarded value.
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return {false, {}, "the file is not valid JSON"};
  if (!parsed.is_object() || !parsed.contains("entries") || !parsed["entries"].is_array())
    return {false, {}, "the file is not a journal (no list of entries)"};
  // Entries are objects with an id; anything else is dropped rather than shown.
  auto& entries = parsed["entries"];
  // The dropped elements leave the file too at the next save.
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const json& e) { return !e.is_object() || !e.contains("id"); }),
                entries.end());
  return {false, std::move(parsed), {}};
}

// The usable journal of `file`, or an empty one after keeping an unusable file aside. Called
// with the file's lock held.
json load_or_start_over(const std::filesystem::path& file, std::string_view account) {
  remove_leftover_temp_files(file);
  auto found = read_journal(file);
  if (found.missing) return empty_journal(account);
  if (found.problem.empty()) {
    // Pruning reads every file without knowing whose it is: the name stays as written.
    if (!account.empty()) found.document["account"] = std::string(account);
    return std::move(found.document);
  }
  // Comes before the empty journal is answered, because the next save writes to this same path.
  const auto aside = keep_file_aside(file);
  g_warning("The sales journal %s cannot be used: %s; %s. A new one is started.", file.c_str(),
            found.problem.c_str(),
            aside.empty() ? "it could not be kept aside" : ("kept as " + aside.string()).c_str());
  return empty_journal(account);
}

// The journal's own folder, private to the operator's account.
status make_private_directory(const std::filesystem::path& dir) {
  if (auto made = make_directories(dir); !made) return made;
  if (::chmod(dir.c_str(), 0700) != 0)
    return fail("cannot restrict " + dir.string() + ": " + g_strerror(errno));
  return ok();
}

status save_journal(const std::filesystem::path& file, const json& journal) {
  if (auto saved = write_file_atomically(file, to_json_text(journal)); !saved) return saved;
  // The folder already keeps others out; the file says so too, wherever it is copied.
  if (::chmod(file.c_str(), 0600) != 0)
    return fail("cannot restrict " + file.string() + ": " + g_strerror(errno));
  return ok();
}

std::int64_t millis_since_epoch(std::chrono::system_clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

// Answers the first match, or end. JSON equality keeps types apart: the id 12 does not find an
// entry whose id is "12".
json::iterator find_entry(json& entries, std::string_view member, const json& value) {
  return std::find_if(entries.begin(), entries.end(), [&](const json& e) {
    return e.contains(member) && e[std::string(member)] == value;
  });
}

bool is_plain(const json& value) {
  return value.is_null() || value.is_string() || value.is_number() || value.is_boolean();
}

// Member names are checked at the top level only; what lies below them is bounded by the size and
// depth of the serialized text.
status check_request(const json& request) {
  if (request.is_null()) return ok();  // dropped once the order is known
  if (!request.is_object()) return fail("the journal member request must be an object");
  for (const auto& [name, value] : request.items())
    if (!is_one_of(request_members, name)) return fail("an order request has no member " + name);
  const std::string text = to_json_text(request);
  if (text.size() > max_request_bytes) return fail("the order request is too large to journal");
  if (json_nesting_exceeds(text, max_request_depth))
    return fail("the order request nests too deeply to journal");
  return ok();
}

status check_items(const json& items) {
  if (!items.is_array() || items.size() > max_items)
    return fail("the journal member items must be a list of at most 200 lines");
  for (const auto& item : items) {
    if (!item.is_object()) return fail("each line of items must be an object");
    for (const auto& [name, value] : item.items())
      if (!is_one_of(item_members, name) || !is_plain(value))
        return fail("a line of items has no plain member " + name);
  }
  return ok();
}

// Has to pass before a change is used: entry_for, update_entry and merge_held_changes read
// change["id"] from a const object, where the member must exist. An id that is null, a boolean, a
// list or an object is refused.
status check_entry(const json& entry) {
  if (!entry.is_object()) return fail("a journal entry must be an object");
  const auto& id = entry.value("id", json());
  if (!id.is_number() && !id.is_string()) return fail("a journal entry needs an id");
  for (const auto& [name, value] : entry.items()) {
    if (name == "request") {
      if (auto checked = check_request(value); !checked) return checked;
    } else if (name == "items") {
      if (auto checked = check_items(value); !checked) return checked;
    } else if (!is_one_of(plain_members, name)) {
      return fail("a journal entry has no member " + name);
    } else if (!is_plain(value)) {
      return fail("the journal member " + name + " must be a plain value");
    }
  }
  return ok();
}

// The entry the change is about: the one with its id, else the one with its idempotency key.
// When both exist (the order's entry and a leftover of its registration), they become one.
json::iterator entry_for(json& entries, const json& change) {
  // For a change with id 7 and key K, given {id: 7, status: "paid"} and {id: "t1", idempotencyKey:
  // K, total: 10}, the first gains the key and the total, keeps its id 7, and the second goes.
  const auto by_id = find_entry(entries, "id", change["id"]);
  const auto& key = change.value("idempotencyKey", json());
  if (!key.is_string()) return by_id;
  const auto by_key = find_entry(entries, "idempotencyKey", key);
  if (by_key == entries.end()) return by_id;
  // The caller's merge then writes the change's id over the old one, so the entry is found by the
  // new id from there on.
  if (by_id == entries.end()) return by_key;
  if (by_id == by_key) return by_id;
  json leftover = *by_key;
  // Only absent members are taken over; one present with a null value counts as present and stays
  // null.
  for (const auto& [name, value] : leftover.items())
    if (!by_id->contains(name)) (*by_id)[name] = value;
  const auto id = change["id"];
  entries.erase(by_key);
  // Erasing from the array shifts what follows and invalidates `by_id`, so the entry is looked up
  // again.
  return find_entry(entries, "id", id);
}

// Replaces members whole: a new items list takes the place of the old one, nothing is combined
// inside it. Null removes only request; for another member the null itself is stored.
void merge(json& entry, const json& change) {
  for (const auto& [name, value] : change.items()) {
    if (name == "request" && value.is_null())
      entry.erase(name);
    else
      entry[name] = value;
  }
}

}  // namespace

// Must accept the same names as check_entry.
bool is_journal_member(std::string_view name) {
  return is_one_of(plain_members, name) || name == "request" || name == "items";
}

sales_journals::sales_journals(std::filesystem::path dir) : m_dir(std::move(dir)) {}

std::filesystem::path sales_journals::file_of(std::string_view account) const {
  return m_dir / (sha256_hex(account) + ".json");
}

// Takes each file's lock in turn; a file that cannot be locked or saved is logged and the others
// still get their turn. A missing folder sets `error`, so the loop does not run.
void sales_journals::prune(std::chrono::system_clock::time_point now) const {
  const auto oldest = millis_since_epoch(now - journal_max_age);
  std::error_code error;
  for (std::filesystem::directory_iterator it(m_dir, error), end; !error && it != end;
       it.increment(error)) {
    const auto file = it->path();
    if (file.extension() != ".json" || file.filename().string().front() == '.') continue;
    auto lock = file_lock::acquire(file);
    if (!lock) {
      g_warning("failed to prune the sales journal: %s", lock.error_text().c_str());
      continue;
    }
    json journal = load_or_start_over(file, "");
    auto& entries = journal["entries"];
    const auto before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [oldest](const json& e) {
                                   // An entry exactly at the age limit stays, and so does one
                                   // without a numeric time. Milliseconds since 1970 fit a double
                                   // exactly.
                                   const auto& time = e.value("time", json());
                                   return time.is_number() && time.get<double>() < oldest;
                                 }),
                  entries.end());
    // Spares the disk a rewrite when nothing has expired.
    if (entries.size() == before) continue;
    if (auto saved = save_journal(file, journal); !saved)
      g_warning("failed to prune the sales journal: %s", saved.error_text().c_str());
  }
}

// Call with the file's lock and m_mutex held. The reference points into m_kept, so it is good only
// while m_mutex is held and until the file's element is erased.
json& sales_journals::current_journal(const std::filesystem::path& file,
                                      std::string_view account) const {
  const auto found = m_kept.find(file);
  const auto now = identity_of(file);
  // A file whose identity cannot be told is read again rather than answered from memory.
  if (found != m_kept.end() && now && found->second.identity == now) return found->second.document;
  json document = load_or_start_over(file, account);
  // Stated after the read: an unusable file was moved aside meanwhile.
  auto& kept = m_kept[file];
  kept = {identity_of(file), std::move(document)};
  return kept.document;
}

// Runs `edit` as one read, change and save under the file's lock, so two changes to a journal
// cannot overwrite each other. `edit` may fail with the document half changed: a failed answer is
// not saved and the document is discarded.
result<json> sales_journals::change(std::string_view account,
                                    const std::function<result<json>(json& journal)>& edit) const {
  if (account.empty()) return fail("no account given for the sales journal");
  if (auto made = make_private_directory(m_dir); !made) return fail(made.error_text());
  const auto file = file_of(account);
  auto lock = file_lock::acquire(file);
  if (!lock) return fail(lock.error_text());
  std::lock_guard kept(m_mutex);
  json& journal = current_journal(file, account);
  auto answer = edit(journal);
  std::vector<std::uint64_t> merged;
  if (answer) {
    // Merged after `edit`, so a sale just added can receive its held changes, and where both set a
    // member the held value is the one saved.
    merged = merge_held_changes(account, journal);
    // The answer shows the entry as it is saved, held changes included.
    if (!merged.empty() && answer.value().is_object() && answer.value().contains("id")) {
      auto& entries = journal["entries"];
      if (const auto found = find_entry(entries, "id", answer.value()["id"]);
          found != entries.end())
        answer.value() = *found;
    }
    if (auto saved = save_journal(file, journal); !saved) answer = fail(saved.error_text());
  }
  // A refused or unsaved change must not outlive this call: the next one reads the file.
  if (!answer) {
    // `journal` refers to the element erased here and must not be used afterwards; `answer` holds
    // its own value.
    m_kept.erase(file);
    return answer;
  }
  // Only after the save has succeeded; otherwise the changes stay held for the next attempt.
  forget_held_changes(merged);
  // The save altered the file, so its identity is taken anew, still under the lock. Without this
  // the next call would parse the file again.
  m_kept[file].identity = identity_of(file);
  return answer;
}

// Applies the account's held changes in the order they were held, so a later one wins over an
// earlier one. Answers the serials that are dealt with; a change whose sale is not in this journal
// is left out and stays held.
std::vector<std::uint64_t> sales_journals::merge_held_changes(std::string_view account,
                                                              json& journal) const {
  std::vector<std::uint64_t> merged;
  std::lock_guard held(m_held_mutex);
  auto& entries = journal["entries"];
  for (const auto& change : m_held) {
    if (change.account != account) continue;
    const auto found = find_entry(entries, "id", change.change["id"]);
    if (found == entries.end()) continue;
    // The condition is asked of the entry as it stands now, with earlier held changes already in
    // it. A change it turns down is still counted as dealt with, or it would be held for good.
    if (!change.when || change.when(*found)) merge(*found, change.change);
    merged.push_back(change.serial);
  }
  return merged;
}

void sales_journals::forget_held_changes(const std::vector<std::uint64_t>& serials) const {
  if (serials.empty()) return;
  std::lock_guard held(m_held_mutex);
  // Matched by serial, not by position: m_held_mutex was released since the merge, and
  // update_or_hold may have added changes meanwhile.
  std::erase_if(m_held, [&](const held_change& change) {
    return std::find(serials.begin(), serials.end(), change.serial) != serials.end();
  });
}

// Held changes are not merged here; they show once a later change has saved them. `look` must
// answer a copy, as the document stays in m_kept and may change after the locks are released.
result<json> sales_journals::read(std::string_view account, const json& without_folder,
                                  const std::function<json(json& journal)>& look) const {
  if (account.empty()) return fail("no account given for the sales journal");
  const auto file = file_of(account);
  std::error_code missing;
  // Without the folder nothing has been recorded yet, so reading answers at once and creates
  // nothing.
  if (!std::filesystem::exists(m_dir, missing)) return without_folder;
  auto lock = file_lock::acquire(file);
  if (!lock) return fail(lock.error_text());
  std::lock_guard kept(m_mutex);
  return look(current_journal(file, account));
}

result<json> sales_journals::list(std::string_view account) const {
  return read(account, json::array(), [](json& journal) {
    // Sorts a copy, so the document in memory keeps the order of the file.
    json entries = journal["entries"];
    std::stable_sort(entries.begin(), entries.end(), [](const json& a, const json& b) {
      const auto time_of = [](const json& e) {
        const auto& t = e.value("time", json());
        return t.is_number() ? t.get<double>() : 0.0;
      };
      // Newest first. An entry without a numeric time counts as 0: times 100, none and 300 come
      // out as 300, 100, none. Equal times keep the order of the journal.
      return time_of(a) > time_of(b);
    });
    return entries;
  });
}

// A null answer means the journal was read and has no such sale; a failure means it could not be
// consulted.
result<json> sales_journals::entry(std::string_view account, const json& id) const {
  return read(account, json(), [&id](json& journal) {
    auto& entries = journal["entries"];
    const auto found = find_entry(entries, "id", id);
    return found == entries.end() ? json() : *found;
  });
}

// Adds the sale or changes it, found by id or, failing that, by idempotency key, so repeating the
// call with the same entry does not add a second one.
result<json> sales_journals::record(std::string_view account, const json& entry) const {
  if (auto checked = check_entry(entry); !checked) return fail(checked.error_text());
  return change(account, [&entry](json& journal) -> result<json> {
    auto& entries = journal["entries"];
    auto found = entry_for(entries, entry);
    if (found == entries.end()) {
      json added = json::object();
      // Goes through merge instead of storing `entry` as given, so that a null request is left out
      // of a new entry as well.
      merge(added, entry);
      entries.push_back(std::move(added));
      return entries.back();
    }
    merge(*found, entry);
    return *found;
  });
}

result<json> sales_journals::update(std::string_view account, const json& change,
                                    const std::function<bool(const json& entry)>& when) const {
  bool missing = false;
  return update_entry(account, change, when, missing);
}

// Looks the sale up by id alone and never adds one. `missing` becomes true only when the journal
// was read and lacks the sale; after a failure before that point it keeps the caller's value, so
// it must come in false. When `when` says no, the entry is answered unchanged, as a success.
result<json> sales_journals::update_entry(std::string_view account, const json& change,
                                          const std::function<bool(const json& entry)>& when,
                                          bool& missing) const {
  if (auto checked = check_entry(change); !checked) return fail(checked.error_text());
  // The parameter `change` hides the method of that name, hence `this->`.
  return this->change(account, [&](json& journal) -> result<json> {
    auto& entries = journal["entries"];
    const auto found = find_entry(entries, "id", change["id"]);
    missing = found == entries.end();
    if (missing) return fail("the sale is not in the journal");
    if (!when || when(*found)) merge(*found, change);
    return *found;
  });
}

result<json> sales_journals::update_or_hold(
    std::string_view account, const json& change,
    const std::function<bool(const json& entry)>& when) const {
  // Checked here as well as in update_entry: a malformed change would fail there with `missing`
  // still false and would be held as if the disk had refused it.
  if (auto checked = check_entry(change); !checked) return fail(checked.error_text());
  // Held only when the disk refused it: a sale missing from a readable journal stays an error.
  bool missing = false;
  auto stored = update_entry(account, change, when, missing);
  if (stored || missing) return stored;
  std::lock_guard held(m_held_mutex);
  // At the limit a further change is not held, and the answer is the save's failure either way.
  // The copied `when` runs during a later call, so it must not refer to anything that ends with
  // this one.
  if (m_held.size() < max_held_changes)
    m_held.push_back({m_next_serial++, std::string(account), change, when});
  return stored;
}

// Reads and raises the count inside one locked edit, so reprints counted at the same moment each
// add one.
result<json> sales_journals::count_reprint(std::string_view account, const json& id,
                                           std::int64_t at_ms) const {
  return change(account, [&id, at_ms](json& journal) -> result<json> {
    auto& entries = journal["entries"];
    const auto found = find_entry(entries, "id", id);
    if (found == entries.end()) return fail("the sale is not in the journal");
    // A count that is absent or not a number starts from 0: the first reprint stores 1, and a
    // stored 2 becomes 3.
    const auto& count = found->value("reprints", json());
    (*found)["reprints"] = (count.is_number() ? count.get<int>() : 0) + 1;
    (*found)["lastReprintAt"] = at_ms;
    return *found;
  });
}

// The edit does nothing, but change() still saves the file, so success shows that the folder, the
// lock and the write work now. Changes held for the account are saved along the way. The null
// answer has no id, so change() does not look for an entry to show.
status sales_journals::check(std::string_view account) const {
  auto rewritten = change(account, [](json&) -> result<json> { return json(); });
  if (!rewritten) return fail(rewritten.error_text());
  return ok();
}

}  // namespace pdv::store

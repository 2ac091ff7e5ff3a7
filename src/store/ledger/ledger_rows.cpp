/*
 * Turns rows of `sales` into JSON entries and JSON changes into INSERT or UPDATE statements. The
 * list from ledger_members() drives both ways: it gives the SELECT its columns, and entry_of_row
 * walks it again in the same order, so a column's position alone tells which member it holds.
 * write_entry_change reads the row to choose between adding and updating, frees the order id,
 * writes the row, then its codes, and reads the entry back. These are several statements with no
 * transaction of their own, so after a failure the caller must roll back.
 */
#include "store/ledger/ledger_rows.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "bridge/json_depth.h"
#include "store/ledger/ledger_members.h"

namespace pdv::store {

namespace {

// Quotes inside `name` are not doubled, so pass member names here, never text taken from a change.
std::string quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// The order's id as the unique column holds it, or nothing while the sale is known by its key.
std::optional<std::string> order_id_of(const json& id, std::string_view key) {
  // JSON text keeps types apart in the unique index: the number 12 is held as 12, the string "12"
  // with its quotes. An id equal to the key gives NULL, which the partial index leaves out.
  if (id.is_string() && id.get_ref<const std::string&>() == key) return std::nullopt;
  return to_json_text(id);
}

void bind_value(sqlite_statement& statement, int index, const ledger_member& member,
                const json& value) {
  if (value.is_null()) {
    statement.bind_null(index);
  } else if (member.kind == member_kind::document) {
    statement.bind(index, to_json_text(value));
  } else if (value.is_string()) {
    statement.bind(index, value.get_ref<const std::string&>());
  } else if (value.is_number_unsigned()) {
    // SQLite integers are signed 64-bit: 9223372036854775807 still binds as an integer, one more
    // goes in as a double and may lose its last digits. This test comes before is_number_integer,
    // which is true for unsigned values too.
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      statement.bind(index, static_cast<std::int64_t>(number));
    else
      statement.bind(index, static_cast<double>(number));
  } else if (value.is_number_integer()) {
    statement.bind(index, value.get<std::int64_t>());
  } else {
    statement.bind(index, value.get<double>());
  }
}

// The stored type, not the member's kind, picks the JSON type; the kind matters just for text,
// which a document member parses. Text that is nested too deep or does not parse becomes null, so
// entry_of_row drops that member and the rest of the entry still reads.
json value_of_column(const sqlite_statement& row, int column, const ledger_member& member) {
  switch (row.column_type(column)) {
    case SQLITE_NULL:
      return nullptr;
    case SQLITE_INTEGER:
      return row.integer(column);
    case SQLITE_FLOAT:
      return row.real(column);
    default: {
      std::string text = row.text(column);
      if (member.kind != member_kind::document) return text;
      // Written by this ledger, but a rebuilt one may hold anything: bounded before parsing.
      if (json_nesting_exceeds(text)) return nullptr;
      json parsed = json::parse(text, nullptr, false);
      return parsed.is_discarded() ? json() : parsed;
    }
  }
}

// Replaces the sale's whole set of codes: the old rows go first, so null or an empty array leaves
// none. A code that another sale of the account holds moves to this one, since (account, code) is
// the primary key and the insert replaces.
status write_codes(sqlite_db& db, std::string_view account, std::string_view key,
                   const json& codes) {
  auto cleared = db.prepare(R"(DELETE FROM sale_codes WHERE account = ? AND "key" = ?)");
  if (!cleared) return fail(cleared.error_text());
  if (auto run = cleared.value().bind(1, account).bind(2, key).run(); !run) return run;
  if (!codes.is_array()) return ok();
  auto insert = db.prepare(R"(INSERT OR REPLACE INTO sale_codes (account, code, "key")
                             VALUES (?, ?, ?))");
  if (!insert) return fail(insert.error_text());
  for (const auto& code : codes) {
    if (auto run = insert.value()
                       .bind(1, account)
                       .bind(2, code.get_ref<const std::string&>())
                       .bind(3, key)
                       .run();
        !run)
      return run;
  }
  return ok();
}

// The key test spares the sale being written, so giving it the same id again releases nothing.
status release_order_id(sqlite_db& db, std::string_view account, std::string_view key,
                        const std::string& order_id) {
  auto released = db.prepare(R"(UPDATE sales SET order_id = NULL
                               WHERE account = ? AND order_id = ? AND "key" <> ?)");
  if (!released) return fail(released.error_text());
  return released.value().bind(1, account).bind(2, order_id).bind(3, key).run();
}

}  // namespace

const std::string& select_entries_sql() {
  // Built on the first call and kept. Columns are named one by one, so a column added later at the
  // table's end does not shift the others.
  static const std::string sql = [] {
    std::string columns;
    for (const auto& member : ledger_members())
      columns += (columns.empty() ? "" : ", ") + quoted(member.name);
    return "SELECT " + columns + " FROM sales";
  }();
  return sql;
}

json entry_of_row(const sqlite_statement& row) {
  json entry = json::object();
  int column = 0;
  for (const auto& member : ledger_members()) {
    json value = value_of_column(row, column++, member);
    if (!value.is_null()) entry[member.name] = std::move(value);
  }
  return entry;
}

result<json> read_entry(sqlite_db& db, std::string_view account, std::string_view key) {
  auto query = db.prepare(select_entries_sql() + R"( WHERE account = ? AND "key" = ?)");
  if (!query) return fail(query.error_text());
  query.value().bind(1, account).bind(2, key);
  auto row = query.value().step();
  if (!row) return fail(row.error_text());
  return row.value() ? entry_of_row(query.value()) : json();
}

result<json> write_entry_change(sqlite_db& db, std::string_view account, const json& change) {
  const std::string key = change.at("key").get<std::string>();
  auto existing = read_entry(db, account, key);
  if (!existing) return existing;
  const bool adding = existing.value().is_null();

  // The members to write, in the table's order; a new sale's id is its key until known.
  std::vector<std::pair<const ledger_member*, json>> values;
  // The key is left out because it is bound by itself: as a column of the INSERT, in the WHERE of
  // the UPDATE.
  for (const auto& member : ledger_members()) {
    if (std::string_view(member.name) == "key") continue;
    const auto found = change.find(member.name);
    if (found != change.end())
      values.emplace_back(&member, *found);
    else if (adding && std::string_view(member.name) == "id")
      values.emplace_back(&member, json(key));
  }
  // An empty order_id can mean "set it to NULL" or "not in this change"; order_id_given tells the
  // two apart, so an update without an id leaves the column as it is.
  std::optional<std::string> order_id;
  bool order_id_given = false;
  for (const auto& [member, value] : values) {
    if (std::string_view(member->name) != "id") continue;
    order_id = order_id_of(value, key);
    order_id_given = true;
  }
  // Must come before the row is written: the unique index on (account, order_id) would refuse the
  // id while another sale still holds it.
  if (order_id)
    if (auto released = release_order_id(db, account, key, *order_id); !released)
      return fail(released.error_text());

  std::string sql;
  if (adding) {
    std::string names = R"(account, "key", order_id)";
    std::string marks = "?, ?, ?";
    for (const auto& [member, value] : values) {
      names += ", " + quoted(member->name);
      marks += ", ?";
    }
    sql = "INSERT INTO sales (" + names + ") VALUES (" + marks + ")";
  } else {
    std::string sets = order_id_given ? "order_id = ?" : "";
    for (const auto& [member, value] : values)
      sets += (sets.empty() ? "" : ", ") + quoted(member->name) + " = ?";
    // A change with nothing but its key still needs a valid SET clause, so the key is set to
    // itself.
    if (sets.empty()) sets = R"("key" = "key")";
    sql = "UPDATE sales SET " + sets + R"( WHERE account = ? AND "key" = ?)";
  }
  auto statement = db.prepare(sql);
  if (!statement) return fail(statement.error_text());
  auto& s = statement.value();
  // Parameters follow the order of the SQL text. An INSERT has account 1, key 2, order_id 3,
  // members from 4. An UPDATE of `id` and `total` has order_id 1, the two members 2 and 3, account
  // 4, key 5; without an id, the members start at 1.
  int index = 1;
  auto bind_order_id = [&] {
    if (order_id)
      s.bind(index++, *order_id);
    else
      s.bind_null(index++);
  };
  if (adding) {
    s.bind(1, account).bind(2, key);
    index = 3;
    bind_order_id();
  } else if (order_id_given) {
    bind_order_id();
  }
  for (const auto& [member, value] : values) bind_value(s, index++, *member, value);
  if (!adding) s.bind(index, account).bind(index + 1, key);
  if (auto run = s.run(); !run) return fail(run.error_text());

  // Without `codes` in the change, the rows in sale_codes stay as they are.
  if (const auto codes = change.find("codes"); codes != change.end())
    if (auto written = write_codes(db, account, key, *codes); !written)
      return fail(written.error_text());
  return read_entry(db, account, key);
}

}  // namespace pdv::store

/*
 * Stores reserves of sellable units in two tables, a head row in offline_reserves and its units in
 * offline_units, and moves units out of the state 'reserved' into 'sold' or 'returned'. Each
 * writing operation opens a write_transaction first and does its checks under that lock; an early
 * return rolls everything back through the destructor. The updates match units still 'reserved',
 * so a unit that has left that state is not taken again here. Recording, returning and finding a
 * reserve answer it through read_reserve, as stored.
 */
#include "store/ledger/offline_reserve_store.h"

#include <memory>
#include <optional>
#include <set>

namespace pdv::store {
namespace {

// Finalizes the statement on every way out of a function. In the writing functions statements are
// declared after the transaction, so they are destroyed before its ROLLBACK runs.
struct statement_closer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using statement = std::unique_ptr<sqlite3_stmt, statement_closer>;

// sqlite3_errmsg describes the connection's latest call, so build this error before making another
// call on `db`. In a return statement it is built before the transaction's destructor rolls back.
error sqlite_failure(sqlite3* db, const std::string& doing) {
  return fail(doing + ": " + sqlite3_errmsg(db));
}

result<statement> prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
    return sqlite_failure(db, "prepare");
  return statement(raw);
}

void bind_text(sqlite3_stmt* s, int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once; callers pass temporaries, such as a
  // record's dump(), that are gone before the statement steps.
  sqlite3_bind_text(s, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// NULL reads as an empty string. The copy matters too: SQLite's pointer dies at the statement's
// next step, reset or finalize.
std::string column_text(sqlite3_stmt* s, int column) {
  const auto* text = sqlite3_column_text(s, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

status exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return ok();
  // The message is SQLite's own allocation, so it is copied before sqlite3_free, which accepts
  // null.
  std::string text = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return fail(text);
}

// A transaction that rolls back unless committed; IMMEDIATE takes the write lock at once, so
// two writers never both read a unit as unsold.
class write_transaction {
 public:
  explicit write_transaction(sqlite3* db) : m_db(db) {}
  // Rolls back just what this object began: after a failed begin(), as when a transaction is
  // already open on the connection, m_open is false and that other transaction is left alone.
  ~write_transaction() {
    if (m_open) exec(m_db, "ROLLBACK");
  }
  write_transaction(const write_transaction&) = delete;
  write_transaction& operator=(const write_transaction&) = delete;

  status begin() {
    auto began = exec(m_db, "BEGIN IMMEDIATE");
    m_open = began.ok();
    return began;
  }
  status commit() {
    auto committed = exec(m_db, "COMMIT");
    // A failed COMMIT, for instance on a busy database, keeps m_open set, so the destructor still
    // rolls back.
    if (committed.ok()) m_open = false;
    return committed;
  }

 private:
  sqlite3* m_db;
  bool m_open = false;
};

// The states a unit may arrive with. The updates below look for the literal 'reserved', so the
// spelling must agree.
const std::set<std::string> UNIT_STATES = {"reserved", "sold", "returned"};

// The reserve as the page sent it, checked member by member so nothing else reaches the file.
std::optional<std::string> reserve_shape_error(const json& r) {
  // Answers the first problem found, or nothing when the shape is right. The order within each
  // test matters: operator[] on a const json needs the member to exist, so contains() comes first.
  if (!r.is_object()) return "a reserva não é um registro";
  if (!r.contains("id") || !r["id"].is_number_integer()) return "a reserva não tem id";
  if (!r.contains("eventId") || !r["eventId"].is_number_integer())
    return "a reserva não tem evento";
  if (!r.contains("event") || !r["event"].is_string()) return "a reserva não tem o nome do evento";
  if (!r.contains("module") || (r["module"] != "ticket" && r["module"] != "product"))
    return "a reserva não tem o tipo de venda";
  if (!r.contains("validUntil") || !r["validUntil"].is_number())
    return "a reserva não tem validade";
  // A reserve without units could never be found by current_reserve, which looks through the
  // units.
  if (!r.contains("units") || !r["units"].is_array() || r["units"].empty())
    return "a reserva não tem unidades";
  for (const json& u : r["units"]) {
    if (!u.is_object() || !u.contains("code") || !u["code"].is_string() ||
        u["code"].get_ref<const std::string&>().empty())
      return "uma unidade da reserva não tem código";
    if (!u.contains("itemKey") || !u["itemKey"].is_string() || !u.contains("name") ||
        !u["name"].is_string() || !u.contains("value") || !u["value"].is_number() ||
        !u.contains("record") || !u["record"].is_object())
      return "uma unidade da reserva está incompleta";
    // The state may be left out; record_reserve then stores 'reserved'.
    if (u.contains("state") && (!u["state"].is_string() || !UNIT_STATES.count(u["state"])))
      return "uma unidade da reserva tem uma situação desconhecida";
  }
  return std::nullopt;
}

}  // namespace

// Runs the same SQL as the ledger's second schema step, but leaves user_version as it is.
status create_offline_reserve_tables(sqlite3* db) {
  return exec(db, offline_reserve_tables_sql);
}

// A reserve the account does not have is a null result, not an error. Units come in the order they
// were recorded, whatever their state.
result<json> read_reserve(sqlite3* db, const std::string& account, std::int64_t reserve_id) {
  auto head = prepare(db,
                      "SELECT event_id, event, module, valid_until FROM offline_reserves "
                      "WHERE account = ?1 AND id = ?2");
  if (!head) return error{head.error_text()};
  bind_text(head.value().get(), 1, account);
  sqlite3_bind_int64(head.value().get(), 2, reserve_id);
  const int step = sqlite3_step(head.value().get());
  if (step == SQLITE_DONE) return json(nullptr);
  if (step != SQLITE_ROW) return sqlite_failure(db, "read the reserve");
  json reserve = {{"id", reserve_id},
                  {"eventId", sqlite3_column_int64(head.value().get(), 0)},
                  {"event", column_text(head.value().get(), 1)},
                  {"module", column_text(head.value().get(), 2)},
                  {"validUntil", sqlite3_column_int64(head.value().get(), 3)},
                  {"units", json::array()}};

  auto units = prepare(db,
                       "SELECT code, item_key, name, value, state, record FROM offline_units "
                       "WHERE account = ?1 AND reserve_id = ?2 ORDER BY position");
  if (!units) return error{units.error_text()};
  bind_text(units.value().get(), 1, account);
  sqlite3_bind_int64(units.value().get(), 2, reserve_id);
  int row = SQLITE_ROW;
  while ((row = sqlite3_step(units.value().get())) == SQLITE_ROW) {
    sqlite3_stmt* s = units.value().get();
    // `value` comes back as a double, so a 25 sent as an integer reads as 25.0.
    reserve["units"].push_back({{"code", column_text(s, 0)},
                                {"itemKey", column_text(s, 1)},
                                {"name", column_text(s, 2)},
                                {"value", sqlite3_column_double(s, 3)},
                                {"state", column_text(s, 4)},
                                {"record", json::parse(column_text(s, 5), nullptr, false)}});
  }
  // The loop ends on any code but SQLITE_ROW; without this test, an error halfway would pass for a
  // shorter reserve.
  if (row != SQLITE_DONE) return sqlite_failure(db, "read the reserve's units");
  return reserve;
}

// Recording is all or nothing, and safe to repeat with the same id: the head and its units share
// one transaction, and a unit that cannot be written undoes the whole reserve.
result<json> record_reserve(sqlite3* db, const std::string& account, const json& reserve) {
  if (auto shape = reserve_shape_error(reserve)) return fail(*shape);
  const std::int64_t id = reserve["id"].get<std::int64_t>();
  write_transaction transaction(db);
  if (auto began = transaction.begin(); !began) return error{began.error_text()};

  auto known = read_reserve(db, account, id);
  if (!known) return known;
  // The stored reserve wins over the one sent. Writing it again would put units sold since then
  // back to 'reserved'.
  if (!known.value().is_null()) return known;

  auto head = prepare(db,
                      "INSERT INTO offline_reserves (account, id, event_id, event, module, "
                      "valid_until) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  if (!head) return error{head.error_text()};
  bind_text(head.value().get(), 1, account);
  sqlite3_bind_int64(head.value().get(), 2, id);
  sqlite3_bind_int64(head.value().get(), 3, reserve["eventId"].get<std::int64_t>());
  bind_text(head.value().get(), 4, reserve["event"].get<std::string>());
  bind_text(head.value().get(), 5, reserve["module"].get<std::string>());
  // A fractional validUntil passes the shape check and loses its fraction here: 1000.9 is stored
  // as 1000.
  sqlite3_bind_int64(head.value().get(), 6, reserve["validUntil"].get<std::int64_t>());
  if (sqlite3_step(head.value().get()) != SQLITE_DONE)
    return sqlite_failure(db, "write the reserve");

  auto unit = prepare(db,
                      "INSERT INTO offline_units (account, reserve_id, position, code, item_key, "
                      "name, value, record, state) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  if (!unit) return error{unit.error_text()};
  int position = 0;
  for (const json& u : reserve["units"]) {
    sqlite3_stmt* s = unit.value().get();
    // SQLite refuses new bindings on a statement that has been stepped and not reset. Every
    // parameter is bound again below, since a reset keeps the old values.
    sqlite3_reset(s);
    bind_text(s, 1, account);
    sqlite3_bind_int64(s, 2, id);
    sqlite3_bind_int(s, 3, position++);
    bind_text(s, 4, u["code"].get<std::string>());
    bind_text(s, 5, u["itemKey"].get<std::string>());
    bind_text(s, 6, u["name"].get<std::string>());
    sqlite3_bind_double(s, 7, u["value"].get<double>());
    bind_text(s, 8, u["record"].dump());
    bind_text(s, 9, u.value("state", std::string("reserved")));
    // A code the ledger holds already (another reserve's) is refused by the primary key.
    if (sqlite3_step(s) != SQLITE_DONE) return sqlite_failure(db, "write a unit of the reserve");
  }
  if (auto committed = transaction.commit(); !committed) return error{committed.error_text()};
  return read_reserve(db, account, id);
}

// Picks the highest reserve id that still has a 'reserved' unit: if reserve 7 is all sold and 5
// has one unit left, the answer is 5. valid_until is not looked at, so an expired reserve can be
// answered; sell_from_reserve is where the date counts.
result<json> current_reserve(sqlite3* db, const std::string& account) {
  auto newest = prepare(db,
                        "SELECT reserve_id FROM offline_units WHERE account = ?1 AND "
                        "state = 'reserved' ORDER BY reserve_id DESC LIMIT 1");
  if (!newest) return error{newest.error_text()};
  bind_text(newest.value().get(), 1, account);
  const int step = sqlite3_step(newest.value().get());
  if (step == SQLITE_DONE) return json(nullptr);
  if (step != SQLITE_ROW) return sqlite_failure(db, "find the reserve");
  return read_reserve(db, account, sqlite3_column_int64(newest.value().get(), 0));
}

result<json> mark_returned(sqlite3* db, const std::string& account, std::int64_t reserve_id,
                           const std::vector<std::string>& codes) {
  write_transaction transaction(db);
  if (auto began = transaction.begin(); !began) return error{began.error_text()};
  auto update = prepare(db,
                        "UPDATE offline_units SET state = 'returned' WHERE account = ?1 AND "
                        "reserve_id = ?2 AND code = ?3 AND state = 'reserved'");
  if (!update) return error{update.error_text()};
  for (const std::string& code : codes) {
    sqlite3_stmt* s = update.value().get();
    sqlite3_reset(s);
    bind_text(s, 1, account);
    sqlite3_bind_int64(s, 2, reserve_id);
    bind_text(s, 3, code);
    // An update that matches no row also ends in SQLITE_DONE, so codes that are unknown, sold or
    // already returned are passed over, and the answer shows each unit's actual state.
    if (sqlite3_step(s) != SQLITE_DONE) return sqlite_failure(db, "return a code");
  }
  if (auto committed = transaction.commit(); !committed) return error{committed.error_text()};
  return read_reserve(db, account, reserve_id);
}

// Takes the codes and writes the sale in one transaction, so both land or neither does.
// `write_sale` runs while that transaction is open: it must write through the same connection and
// must not begin a transaction, which SQLite does not nest.
status sell_from_reserve(sqlite3* db, const std::string& account, std::int64_t reserve_id,
                         const std::vector<std::string>& codes, const std::string& sale_key,
                         std::int64_t now_ms, const std::function<status()>& write_sale) {
  if (codes.empty()) return fail("a venda offline não tem códigos");
  // A set drops repeats: A, B, A gives 2 against 3 codes. Left to the update below, the second A
  // would fail as already sold, by this very sale.
  if (std::set<std::string>(codes.begin(), codes.end()).size() != codes.size())
    return fail("a venda offline tem o mesmo código duas vezes");
  write_transaction transaction(db);
  if (auto began = transaction.begin(); !began) return began;

  auto validity =
      prepare(db, "SELECT valid_until FROM offline_reserves WHERE account = ?1 AND id = ?2");
  if (!validity) return error{validity.error_text()};
  bind_text(validity.value().get(), 1, account);
  sqlite3_bind_int64(validity.value().get(), 2, reserve_id);
  if (sqlite3_step(validity.value().get()) != SQLITE_ROW)
    return fail("a reserva offline não está neste PDV");
  // The limit itself is too late: with valid_until 1000, a sale at 999 passes and one at 1000 is
  // refused. now_ms must use the same clock unit as the stored value.
  if (now_ms >= sqlite3_column_int64(validity.value().get(), 0))
    return fail("a reserva offline venceu: nada mais é vendido dela");

  auto take = prepare(db,
                      "UPDATE offline_units SET state = 'sold', sale_key = ?4 WHERE account = ?1 "
                      "AND reserve_id = ?2 AND code = ?3 AND state = 'reserved'");
  if (!take) return error{take.error_text()};
  for (const std::string& code : codes) {
    sqlite3_stmt* s = take.value().get();
    sqlite3_reset(s);
    bind_text(s, 1, account);
    sqlite3_bind_int64(s, 2, reserve_id);
    bind_text(s, 3, code);
    bind_text(s, 4, sale_key);
    if (sqlite3_step(s) != SQLITE_DONE) return sqlite_failure(db, "take a code");
    // Zero changes means the code is not in this reserve or is no longer 'reserved'. Returning
    // here also gives back the codes taken earlier in the loop, through the rollback.
    if (sqlite3_changes(db) != 1)
      return fail("o código " + code + " já foi vendido ou não está livre na reserva");
  }
  // The sale is written once all its codes are taken; if it fails, the units go back to 'reserved'
  // with the rollback.
  if (auto written = write_sale(); !written) return written;
  return transaction.commit();
}

}  // namespace pdv::store

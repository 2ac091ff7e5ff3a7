/*
 * Turns SQLite's C calls into answers that carry either a value or SQLite's own error text. A
 * connection prepares statements; a statement gets its parameters bound, then is stepped row by
 * row or run to its end, its columns being read between steps. A transaction only points to its
 * connection, so the connection must outlive it and stay at the same address meanwhile.
 */
#include "store/ledger/sqlite_db.h"

#include <utility>

namespace pdv::store {

namespace {

// A null `db` is what sqlite3_open_v2 leaves when it cannot allocate a handle, hence the fixed
// text.
error sqlite_failure(sqlite3* db, std::string_view what) {
  return fail(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

sqlite_statement& sqlite_statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` may end before the statement is
  // stepped.
  sqlite3_bind_text(m_statement.get(), index, text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
  return *this;
}

sqlite_statement& sqlite_statement::bind(int index, std::int64_t number) {
  sqlite3_bind_int64(m_statement.get(), index, number);
  return *this;
}

sqlite_statement& sqlite_statement::bind(int index, double number) {
  sqlite3_bind_double(m_statement.get(), index, number);
  return *this;
}

sqlite_statement& sqlite_statement::bind_null(int index) {
  sqlite3_bind_null(m_statement.get(), index);
  return *this;
}

result<bool> sqlite_statement::step() {
  const int stepped = sqlite3_step(m_statement.get());
  if (stepped == SQLITE_ROW) return true;
  if (stepped == SQLITE_DONE) return false;
  return fail(sqlite3_errmsg(sqlite3_db_handle(m_statement.get())));
}

status sqlite_statement::run() {
  for (;;) {
    auto stepped = step();
    if (!stepped) return fail(stepped.error_text());
    if (!stepped.value()) break;
  }
  // Makes the statement ready to run again; its bindings stay until bound anew.
  sqlite3_reset(m_statement.get());
  return ok();
}

std::string sqlite_statement::text(int column) const {
  const auto* bytes = sqlite3_column_text(m_statement.get(), column);
  if (!bytes) return {};
  // The length is asked for after the text, so it counts the UTF-8 bytes, and a zero byte inside
  // does not cut the string.
  return std::string(reinterpret_cast<const char*>(bytes),
                     static_cast<std::size_t>(sqlite3_column_bytes(m_statement.get(), column)));
}

result<sqlite_db> sqlite_db::open(const std::filesystem::path& file, bool create) {
  sqlite3* db = nullptr;
  const int flags =
      SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    auto failure = sqlite_failure(db, "cannot open " + file.string());
    // A failed open can still leave a handle to close, once its message has been read.
    sqlite3_close_v2(db);
    return failure;
  }
  return sqlite_db(db);
}

result<sqlite_db> sqlite_db::open_read_only(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    auto failure = sqlite_failure(db, "cannot open " + file.string());
    sqlite3_close_v2(db);
    return failure;
  }
  return sqlite_db(db);
}

status sqlite_db::exec(std::string_view sql) {
  char* message = nullptr;
  // sqlite3_exec reads up to a zero byte, which a string_view need not have.
  const std::string text(sql);
  if (sqlite3_exec(m_db.get(), text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string why = message ? message : last_error();
    sqlite3_free(message);
    return fail(why);
  }
  return ok();
}

result<sqlite_statement> sqlite_db::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(m_db.get(), sql.data(), static_cast<int>(sql.size()), &statement,
                         nullptr) != SQLITE_OK)
    return fail(last_error());
  return sqlite_statement(statement);
}

result<std::string> sqlite_db::text_of(std::string_view sql) {
  auto statement = prepare(sql);
  if (!statement) return fail(statement.error_text());
  auto row = statement.value().step();
  if (!row) return fail(row.error_text());
  return row.value() ? statement.value().text(0) : std::string();
}

result<sqlite_transaction> sqlite_transaction::begin(sqlite_db& db) {
  if (auto begun = db.exec("BEGIN IMMEDIATE"); !begun) return fail(begun.error_text());
  return sqlite_transaction(db);
}

sqlite_transaction::~sqlite_transaction() {
  if (m_db) m_db->exec("ROLLBACK");
}

status sqlite_transaction::commit() {
  auto committed = m_db->exec("COMMIT");
  // After a failed COMMIT the pointer stays, so the destructor still sends the ROLLBACK.
  if (committed) m_db = nullptr;
  return committed;
}

}  // namespace pdv::store

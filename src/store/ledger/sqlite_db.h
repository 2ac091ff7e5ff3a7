// A thin RAII layer over SQLite's C API whose failures are values, like the rest of the host:
// SQLiteCpp would bring exceptions to code that never throws.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/result.h"

namespace pdv::store {

// One prepared statement. Parameters are numbered from 1, columns from 0.
class sqlite_statement {
 public:
  explicit sqlite_statement(sqlite3_stmt* statement) : m_statement(statement) {}

  sqlite_statement& bind(int index, std::string_view text);
  sqlite_statement& bind(int index, std::int64_t number);
  sqlite_statement& bind(int index, double number);
  sqlite_statement& bind_null(int index);

  // One step: true while a row is there, false once done; an error otherwise.
  result<bool> step();
  // Runs the statement to its end (statements that answer no rows).
  status run();

  sqlite3_stmt* handle() const { return m_statement.get(); }
  int column_type(int column) const { return sqlite3_column_type(m_statement.get(), column); }
  std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement.get(), column); }
  double real(int column) const { return sqlite3_column_double(m_statement.get(), column); }
  std::string text(int column) const;
  int columns() const { return sqlite3_column_count(m_statement.get()); }
  const char* column_name(int column) const {
    return sqlite3_column_name(m_statement.get(), column);
  }

 private:
  struct finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  std::unique_ptr<sqlite3_stmt, finalizer> m_statement;
};

// One connection. Not copyable; closed when destroyed.
class sqlite_db {
 public:
  // Opens (or, with `create`, creates) the database `file` for reading and writing.
  static result<sqlite_db> open(const std::filesystem::path& file, bool create = true);
  // Opens `file` for reading only (a damaged ledger being read back).
  static result<sqlite_db> open_read_only(const std::filesystem::path& file);

  // Runs one or more statements without parameters.
  status exec(std::string_view sql);
  result<sqlite_statement> prepare(std::string_view sql);
  // The first column of the first row of `sql`, as text (PRAGMAs); empty when none.
  result<std::string> text_of(std::string_view sql);

  // The error of the last call, as SQLite says it ("database or disk is full").
  std::string last_error() const { return sqlite3_errmsg(m_db.get()); }
  // SQLite's primary result code of the last call (SQLITE_FULL, SQLITE_CORRUPT, ...).
  int last_code() const { return sqlite3_errcode(m_db.get()) & 0xff; }

  sqlite3* handle() const { return m_db.get(); }

 private:
  struct closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  explicit sqlite_db(sqlite3* db) : m_db(db) {}
  std::unique_ptr<sqlite3, closer> m_db;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when left uncommitted. Immediate: the write lock is
// taken at the start, so two writers wait for each other (busy timeout) instead of failing later.
class sqlite_transaction {
 public:
  static result<sqlite_transaction> begin(sqlite_db& db);
  sqlite_transaction(sqlite_transaction&& other) noexcept
      : m_db(std::exchange(other.m_db, nullptr)) {}
  sqlite_transaction(const sqlite_transaction&) = delete;
  ~sqlite_transaction();
  status commit();

 private:
  explicit sqlite_transaction(sqlite_db& db) : m_db(&db) {}
  sqlite_db* m_db;
};

}  // namespace pdv::store

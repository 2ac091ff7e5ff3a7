#include "store/ledger/ledger_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/regular_file.h"

namespace pdv::store {

namespace {

bool is_damage(int code) {
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

}  // namespace

void restrict_ledger_files(const std::filesystem::path& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((file.string() + suffix).c_str(), 0600);
}

opened_ledger open_ledger_file(const std::filesystem::path& file) {
  // Created here, not by SQLite, so it is private from its first byte; SQLite gives the -wal and
  // -shm files the database's own mode.
  // A FIFO, a device or a socket in the ledger's place is refused at once, never read.
  const int created = open_regular_file(file, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
  if (created < 0)
    return {std::nullopt, false,
            "cannot open " + file.string() + ": " +
                (errno == EINVAL ? std::string("it is not a regular file") : std::strerror(errno))};
  ::close(created);
  restrict_ledger_files(file);

  auto opened = sqlite_db::open(file, false);
  if (!opened) return {std::nullopt, false, opened.error_text()};
  sqlite_db db = std::move(opened.value());
  sqlite3_busy_timeout(db.handle(), ledger_busy_timeout_ms);
  auto mode = db.text_of("PRAGMA journal_mode = WAL");
  if (!mode) return {std::nullopt, is_damage(db.last_code()), mode.error_text()};
  if (mode.value() != "wal")
    return {std::nullopt, false, "the ledger cannot be put in WAL mode (" + mode.value() + ")"};
  if (auto full = db.exec("PRAGMA synchronous = FULL"); !full)
    return {std::nullopt, false, full.error_text()};
  auto check = db.text_of("PRAGMA quick_check");
  if (!check) return {std::nullopt, is_damage(db.last_code()), check.error_text()};
  if (check.value() != "ok") return {std::nullopt, true, "quick_check: " + check.value()};
  restrict_ledger_files(file);
  return {std::move(db), false, {}};
}

}  // namespace pdv::store

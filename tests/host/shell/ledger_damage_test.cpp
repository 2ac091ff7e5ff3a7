// A damaged ledger never starts empty in silence: it is kept aside, a new one opened, every row
// that can still be read brought over, and ledger_status tells.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "ledger_fixtures.h"
#include "small_disk.h"
#include "store/ledger/sales_ledger.h"
#include "temp_dir.h"

using pdv::json;
using pdv::store::sales_ledger;

namespace {

constexpr int sales = 300;

// A ledger of `sales` paid sales, closed (so its WAL is checkpointed into the file).
void write_ledger(const std::filesystem::path& dir) {
  sales_ledger ledger(dir);
  for (int i = 0; i < sales; ++i) {
    auto sale = paid_sale("k-" + std::to_string(i), i + 1, 1000 + i);
    sale["codes"] = {"code-" + std::to_string(i)};
    ASSERT_TRUE(ledger.record("caixa", sale));
  }
}

void overwrite(const std::filesystem::path& file, std::uintmax_t at, std::size_t bytes) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  std::mt19937 random(7);
  out.seekp(static_cast<std::streamoff>(at));
  for (std::size_t i = 0; i < bytes; ++i) out.put(static_cast<char>(random()));
}

std::vector<std::filesystem::path> kept_aside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const auto name = entry.path().filename().string();
    if (name.starts_with("ledger.damaged-") && name.ends_with(".sqlite3"))
      kept.push_back(entry.path());
  }
  return kept;
}

struct damage_case {
  const char* kind;
  void (*damage)(const std::filesystem::path& file);
  bool rows_survive;   // whether some sales are still readable
  bool codes_survive;  // whether some of their codes are (a code's row is small: its pages are few)
};

const damage_case cases[] = {
    {"cut to half",
     [](const std::filesystem::path& file) {
       std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
     },
     true, false},
    {"a page in the middle overwritten",
     [](const std::filesystem::path& file) {
       overwrite(file, std::filesystem::file_size(file) / 2 / 4096 * 4096, 4096);
     },
     true, true},
    {"the header overwritten", [](const std::filesystem::path& file) { overwrite(file, 0, 100); },
     true, true},
    {"garbage",
     [](const std::filesystem::path& file) {
       const auto size = std::filesystem::file_size(file);
       overwrite(file, 0, size);
     },
     false, false},
};

TEST(ledger_damage, a_damaged_file_is_kept_aside_and_its_readable_rows_brought_over) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    temp_dir dir;
    write_ledger(dir.path());
    const auto file = dir.path() / "ledger.sqlite3";
    c.damage(file);
    const auto damaged = read_text(file);

    sales_ledger ledger(dir.path());
    EXPECT_TRUE(kept_aside(dir.path()).empty()) << "the file is opened at the first call";
    const json status = ledger.status("caixa");
    const auto kept = kept_aside(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read_text(kept[0]), damaged) << "kept as it was found";
    EXPECT_TRUE(status["writable"]);
    ASSERT_TRUE(status["recovered"].is_object()) << status;
    EXPECT_EQ(status["recovered"]["keptAs"], kept[0].filename().string());
    const auto rows = ledger.day("caixa", 0, INT64_MAX).value()["entries"];
    EXPECT_EQ(status["recovered"]["rows"], rows.size());
    if (c.rows_survive) {
      EXPECT_GT(rows.size(), 0u);
      // What was read back is whole, and codes that were read still find their sale.
      std::size_t found_by_code = 0;
      for (const auto& row : rows) {
        const int i = row["id"].get<int>() - 1;
        EXPECT_EQ(row, entry_of(ledger, "k-" + std::to_string(i)));
        EXPECT_EQ(row["total"], 10);
        EXPECT_EQ(row["status"], "paid");
        const json by_code = ledger.find("caixa", "code-" + std::to_string(i)).value();
        if (!by_code.is_null() && by_code["key"] == row["key"]) ++found_by_code;
      }
      if (c.codes_survive) EXPECT_GT(found_by_code, 0u);
    }
    EXPECT_LE(rows.size(), static_cast<std::size_t>(sales));
    // The new ledger takes sales at once.
    EXPECT_TRUE(ledger.record("caixa", paid_sale("k-new", 9999, 5000)));
  }
}

// A ledger written before the pages known out had their column: opened, it gains the column and
// keeps its rows; found damaged, its readable rows still come over.
TEST(ledger_damage, a_ledger_of_the_former_schema_is_migrated_or_recovered) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "sound");
    temp_dir dir;
    write_ledger(dir.path());
    const auto file = dir.path() / "ledger.sqlite3";
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db,
                             "ALTER TABLE sales DROP COLUMN pagesPrinted; PRAGMA user_version = 2; "
                             "PRAGMA wal_checkpoint(TRUNCATE);",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
      sqlite3_close(db);
    }
    if (damaged) overwrite(file, std::filesystem::file_size(file) / 2 / 4096 * 4096, 4096);
    sales_ledger ledger(dir.path());
    const auto rows = ledger.day("caixa", 0, INT64_MAX).value()["entries"];
    if (damaged)
      EXPECT_GT(rows.size(), 0u);
    else
      EXPECT_EQ(rows.size(), static_cast<std::size_t>(sales));
    ASSERT_TRUE(ledger.record("caixa", {{"key", "k-1"}, {"pagesPrinted", 2}}));
    EXPECT_EQ(entry_of(ledger, "k-1")["pagesPrinted"], 2);
  }
}

// Opened again, the rebuilt ledger is not damage: no second file is kept aside, and the report
// belongs to the run that found it.
TEST(ledger_damage, the_rebuilt_ledger_opens_as_any_other) {
  temp_dir dir;
  write_ledger(dir.path());
  std::filesystem::resize_file(dir.path() / "ledger.sqlite3",
                               std::filesystem::file_size(dir.path() / "ledger.sqlite3") / 2);
  { sales_ledger(dir.path()).status("caixa"); }
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  sales_ledger again(dir.path());
  EXPECT_EQ(kept_aside(dir.path()).size(), 1u);
  EXPECT_TRUE(again.status("caixa")["recovered"].is_null());
}

// Damage found while the disk is full: the new ledger cannot be made, so the damaged file goes
// back where it was (never an empty ledger that says nothing), and is rebuilt once space is back.
TEST(ledger_damage, a_rebuild_the_disk_refuses_waits_for_space) {
  temp_dir dir;
  small_disk disk(dir.path() / "disk", "16m");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const auto data_dir = dir.path() / "disk" / "data";
  write_ledger(data_dir);
  const auto file = data_dir / "ledger.sqlite3";
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  const auto damaged = read_text(file);
  disk.fill();

  sales_ledger ledger(data_dir);
  const json refused = ledger.status("caixa");
  EXPECT_FALSE(refused["writable"]);
  EXPECT_TRUE(refused["error"].is_string()) << refused;
  EXPECT_EQ(read_text(file), damaged) << "put back as it was";
  EXPECT_FALSE(ledger.record("caixa", paid_sale("k-new", 9999, 5000)));

  disk.free_space();
  const json rebuilt = ledger.status("caixa");
  EXPECT_TRUE(rebuilt["writable"]) << rebuilt;
  ASSERT_TRUE(rebuilt["recovered"].is_object()) << rebuilt;
  EXPECT_GT(rebuilt["recovered"]["rows"].get<int>(), 0);
  EXPECT_EQ(kept_aside(data_dir).size(), 1u);
}

}  // namespace

// The offline reserve in a real SQLite file: written whole or not at all, each code sold once,
// also by two processes at the same moment, and a sale's codes and row in one transaction.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/ledger/offline_reserve_store.h"

namespace {

using pdv::json;
using pdv::ok;
using pdv::status;
namespace ledger = pdv::store;

const std::string ACCOUNT = "bar";
constexpr std::int64_t NOW = 1'000'000;

struct connection {
  sqlite3* db = nullptr;
  explicit connection(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db);
    // A second writer waits up to 5 seconds for the lock. Without this, the loser of the
    // two-process test could fail at once on a busy database instead of on the sold code.
    sqlite3_busy_timeout(db, 5000);
    // WAL mode is stored in the database file, but `synchronous` belongs to the connection, so it
    // is set on each open.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr,
                 nullptr);
  }
  // sqlite3_close refuses while a prepared statement is still open, so the tests finalize theirs
  // before the connection leaves its scope.
  ~connection() { sqlite3_close(db); }
  connection(const connection&) = delete;
  connection& operator=(const connection&) = delete;
};

json unit(const std::string& code, const std::string& item = "product:501") {
  return {{"code", code},        {"itemKey", item},
          {"name", "Água"},      {"value", 5},
          {"state", "reserved"}, {"record", {{"codigo", code}, {"produto", {{"id", 501}}}}}};
}

// Each code becomes one unit in state "reserved". validUntil is NOW + 60'000, that is 1'060'000,
// so a sale at NOW falls inside the reserve's time.
json reserve(std::int64_t id, std::vector<std::string> codes) {
  json units = json::array();
  for (const auto& code : codes) units.push_back(unit(code));
  return {{"id", id},
          {"eventId", 105},
          {"event", "Bar do Festival"},
          {"module", "product"},
          {"validUntil", NOW + 60'000},
          {"units", units}};
}

// A sale's row beside the codes, as the ledger's own sales table stands in these tests.
status write_sale_row(sqlite3* db, const std::string& key) {
  // The tests pass the connection that sell_from_reserve works on, so this insert belongs to the
  // sale's own transaction; on another connection it would commit by itself. The key is the
  // table's primary key, so a repeated one makes the insert fail.
  const std::string sql = "INSERT INTO sales_rows (key) VALUES ('" + key + "')";
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    return pdv::fail(sqlite3_errmsg(db));
  return ok();
}

// Flattens a reserve to texts such as "A=sold", in the order of its units, so one comparison
// covers codes, states and order.
std::vector<std::string> states(const json& r) {
  std::vector<std::string> out;
  for (const auto& u : r["units"])
    out.push_back(u["code"].get<std::string>() + "=" + u["state"].get<std::string>());
  return out;
}

class OfflineReserveStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run in parallel out of each other's
    // directory; the removal below clears what an earlier run with the same id left.
    m_dir = std::filesystem::temp_directory_path() /
            ("offline-reserve-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    // Closed at the end of SetUp, so no connection is open when a test forks. An SQLite connection
    // must not be carried into a child process.
    connection c(file());
    ASSERT_TRUE(ledger::create_offline_reserve_tables(c.db).ok());
    ASSERT_EQ(sqlite3_exec(c.db, "CREATE TABLE sales_rows (key TEXT PRIMARY KEY)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::filesystem::path file() const { return m_dir / "ledger.sqlite3"; }

  std::filesystem::path m_dir;
};

TEST_F(OfflineReserveStore, AReserveIsWrittenWholeAndReadBackWithEveryCode) {
  connection c(file());
  auto stored = ledger::record_reserve(c.db, ACCOUNT, reserve(7, {"A", "B", "C"}));
  ASSERT_TRUE(stored.ok()) << stored.error_text();
  EXPECT_EQ(states(stored.value()),
            (std::vector<std::string>{"A=reserved", "B=reserved", "C=reserved"}));
  // The nested record comes back too, not only the fields the reserve itself works with.
  EXPECT_EQ(stored.value()["units"][0]["record"]["codigo"], "A");

  auto current = ledger::current_reserve(c.db, ACCOUNT);
  ASSERT_TRUE(current.ok());
  EXPECT_EQ(current.value(), stored.value());
  EXPECT_TRUE(ledger::current_reserve(c.db, "gerente").value().is_null()) << "one account's only";

  // Written again (a retry): the stored one answers, nothing doubles.
  EXPECT_EQ(ledger::record_reserve(c.db, ACCOUNT, reserve(7, {"A", "B", "C"})).value(),
            stored.value());
}

TEST_F(OfflineReserveStore, AReserveThatCannotBeWrittenWholeLeavesNothing) {
  connection c(file());
  ASSERT_TRUE(ledger::record_reserve(c.db, ACCOUNT, reserve(1, {"X"})).ok());
  // Its last unit repeats a code the ledger holds already: the whole reserve is refused.
  auto refused = ledger::record_reserve(c.db, ACCOUNT, reserve(2, {"Y", "Z", "X"}));
  EXPECT_FALSE(refused.ok());
  // Y and Z come before the repeated X, so a write that stopped halfway would show up here as
  // reserve 2.
  EXPECT_TRUE(ledger::read_reserve(c.db, ACCOUNT, 2).value().is_null());
  // The refused reserve has not displaced the one that was current.
  EXPECT_EQ(ledger::current_reserve(c.db, ACCOUNT).value()["id"], 1);

  // Three malformed reserves: not an object, an object with only an id, and a complete one whose
  // unit has an unknown state.
  for (const json& bad : {json::array(), json{{"id", 3}}, [] {
                            json r = reserve(3, {"Q"});
                            r["units"][0]["state"] = "lost";
                            return r;
                          }()})
    EXPECT_FALSE(ledger::record_reserve(c.db, ACCOUNT, bad).ok()) << bad.dump();
}

TEST_F(OfflineReserveStore, ASaleTakesItsCodesOnceAndARefusedSaleTakesNothing) {
  connection c(file());
  ASSERT_TRUE(ledger::record_reserve(c.db, ACCOUNT, reserve(7, {"A", "B", "C", "D"})).ok());
  // Builds the callback that writes the sale's row. The key is captured by value because the
  // callback runs later, inside sell_from_reserve, when the argument may be gone.
  auto row = [&](const std::string& key) {
    return [&c, key] { return write_sale_row(c.db, key); };
  };

  ASSERT_TRUE(ledger::sell_from_reserve(c.db, ACCOUNT, 7, {"A", "B"}, "k1", NOW, row("k1")).ok());
  struct refused_case {
    const char* name;
    std::vector<std::string> codes;
    std::int64_t now;
    bool row_fails;
  };
  // Each case includes C, which is still for sale, and the mixed ones name it first. A refusal
  // that took part of its codes would therefore show as "C=sold" in the comparison after the loop.
  for (const refused_case& r : std::vector<refused_case>{
           {"a code sold already", {"C", "A"}, NOW, false},
           {"a code not in the reserve", {"C", "Z"}, NOW, false},
           {"a code twice", {"C", "C"}, NOW, false},
           {"past the reserve's time", {"C"}, NOW + 60'000, false},
           {"the sale's row not written", {"C"}, NOW, true},
       }) {
    // Two different lambdas have no common type for the conditional operator, so both sides are
    // wrapped in std::function. The failing one stands for a ledger that cannot write the row
    // after the codes were accepted.
    auto write = r.row_fails
                     ? std::function<status()>([] { return status(pdv::fail("disk full")); })
                     : std::function<status()>(row(std::string("k-") + r.name));
    EXPECT_FALSE(ledger::sell_from_reserve(c.db, ACCOUNT, 7, r.codes, "k2", r.now, write).ok())
        << r.name;
  }
  EXPECT_EQ(states(ledger::read_reserve(c.db, ACCOUNT, 7).value()),
            (std::vector<std::string>{"A=sold", "B=sold", "C=reserved", "D=reserved"}));

  // The return gives back only what is unsold; a sold code named by mistake stays sold.
  auto returned = ledger::mark_returned(c.db, ACCOUNT, 7, {"A", "C", "D"});
  ASSERT_TRUE(returned.ok());
  EXPECT_EQ(states(returned.value()),
            (std::vector<std::string>{"A=sold", "B=sold", "C=returned", "D=returned"}));
  // No unit is in state "reserved" any more (two sold, two returned), so the account has no
  // current reserve.
  EXPECT_TRUE(ledger::current_reserve(c.db, ACCOUNT).value().is_null());
  // The key is new and the time is valid, which leaves the return as the reason for the refusal.
  EXPECT_FALSE(ledger::sell_from_reserve(c.db, ACCOUNT, 7, {"C"}, "k3", NOW, row("k3")).ok());
}

// Two terminals' processes on one ledger sell the same code at the same moment: one gets it.
TEST_F(OfflineReserveStore, TwoProcessesNeverSellTheSameCode) {
  {
    connection c(file());
    ASSERT_TRUE(ledger::record_reserve(c.db, ACCOUNT, reserve(7, {"A", "B"})).ok());
  }
  // The pipe is a starting gate and carries no data: read() blocks until the last write end is
  // closed, then answers 0. Each child inherits a write end through fork and must close its own
  // copy, or it would wait for itself for ever.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < 2; i++) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child reports only through its exit status, since a failed expectation in it would not
    // reach the parent. It leaves by _exit, because returning from the test body would run
    // TearDown and delete the directory the others still use.
    if (pid == 0) {
      char go;
      ::close(ready[1]);
      (void)::read(ready[0], &go, 1);  // both start when the pipe closes
      connection c(file());
      // The keys differ ("k0" and "k1"), so the primary key of sales_rows cannot be what stops the
      // second sale; the code's state has to.
      const std::string key = "k" + std::to_string(i);
      auto sold = ledger::sell_from_reserve(c.db, ACCOUNT, 7, {"A"}, key, NOW,
                                            [&] { return write_sale_row(c.db, key); });
      ::_exit(sold.ok() ? 0 : 1);
    }
    children.push_back(pid);
  }
  ::close(ready[0]);
  ::close(ready[1]);
  int sold = 0;
  for (pid_t pid : children) {
    int code = 0;
    ::waitpid(pid, &code, 0);
    // A child that crashed must not pass for one that was merely refused.
    ASSERT_TRUE(WIFEXITED(code));
    if (WEXITSTATUS(code) == 0) sold++;
  }
  // 2 would mean a code sold twice, 0 that the two processes blocked each other out.
  EXPECT_EQ(sold, 1);
  connection c(file());
  EXPECT_EQ(states(ledger::read_reserve(c.db, ACCOUNT, 7).value()),
            (std::vector<std::string>{"A=sold", "B=reserved"}));
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(c.db, "SELECT count(*) FROM sales_rows", -1, &count, nullptr);
  sqlite3_step(count);
  // The loser's row would have its own key, so one left behind would raise this count to 2.
  EXPECT_EQ(sqlite3_column_int(count, 0), 1) << "one sale row, the winner's";
  sqlite3_finalize(count);
}

// A kill right after the sale is written, before any page prints: after the restart the sale
// and its codes are there together, and the codes are not offered again.
TEST_F(OfflineReserveStore, AKillAfterTheSaleKeepsTheSaleAndItsCodes) {
  {
    connection c(file());
    ASSERT_TRUE(ledger::record_reserve(c.db, ACCOUNT, reserve(7, {"A", "B", "C"})).ok());
  }
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    connection c(file());
    auto sold = ledger::sell_from_reserve(c.db, ACCOUNT, 7, {"A", "B"}, "k1", NOW,
                                          [&] { return write_sale_row(c.db, "k1"); });
    // SIGKILL cannot be caught: no destructor runs and sqlite3_close is not called. The exit below
    // is reached only when the sale failed.
    if (sold.ok()) ::kill(::getpid(), SIGKILL);  // before the print, without closing anything
    ::_exit(2);
  }
  int code = 0;
  ::waitpid(pid, &code, 0);
  // Death by signal also proves that the sale had reported success, since a failed one ends with
  // exit status 2.
  ASSERT_TRUE(WIFSIGNALED(code));

  connection c(file());
  // The new connection reads what the killed process had committed. C is still unsold, so the
  // reserve remains the current one.
  EXPECT_EQ(states(ledger::current_reserve(c.db, ACCOUNT).value()),
            (std::vector<std::string>{"A=sold", "B=sold", "C=reserved"}));
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(c.db, "SELECT key FROM sales_rows", -1, &row, nullptr);
  ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)), "k1");
  sqlite3_finalize(row);
  // A fresh key again, so the refusal comes from B being sold and not from a repeated row.
  EXPECT_FALSE(ledger::sell_from_reserve(c.db, ACCOUNT, 7, {"B"}, "k2", NOW, [&] {
                 return write_sale_row(c.db, "k2");
               }).ok());
}

}  // namespace

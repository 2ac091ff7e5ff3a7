// The sales ledger on real files: its rows, an order id given again, retention, the former
// journals moved in, and two processes writing at once.
#include "store/ledger/sales_ledger.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "build_config.h"
#include "ledger_fixtures.h"
#include "process.h"
#include "temp_dir.h"

using pdv::json;
using pdv::store::sales_ledger;

namespace {

// The directory macro and the path are joined as adjacent string literals, so the macro must
// expand to a quoted literal.
const std::filesystem::path journal_fixtures = PDV_FIXTURES_DIR "/journals/sales-journal";

// Keeps the order of the entries, so comparing its result also checks how the ledger sorts them.
std::vector<std::string> keys_of(const json& entries) {
  std::vector<std::string> keys;
  for (const auto& entry : entries) keys.push_back(entry["key"].get<std::string>());
  return keys;
}

TEST(ledger, a_sale_from_registration_to_print) {
  temp_dir dir;
  sales_ledger ledger(dir.path());
  // No order id yet: at this stage the sale has just the key the page gave it, and it carries the
  // request that is to be sent.
  const json registering{{"key", "k-1"},
                         {"status", "registering"},
                         {"time", 1000},
                         {"total", 5},
                         {"request", {{"evento", {{"id", 1}}}}}};
  ASSERT_TRUE(ledger.record("caixa", registering));
  EXPECT_EQ(entry_of(ledger, "k-1")["id"], "k-1") << "known by its key until the order is";
  // A change names only the members it touches. A null removes one, here `request`, while members
  // left out, such as `total`, keep their value; the answer is the merged sale.
  auto paid = ledger.record("caixa", {{"key", "k-1"},
                                      {"id", 41},
                                      {"status", "paid"},
                                      {"request", nullptr},
                                      {"codes", {"A1", "A2"}}});
  ASSERT_TRUE(paid) << paid.error_text();
  EXPECT_EQ(paid.value()["id"], 41);
  EXPECT_FALSE(paid.value().contains("request"));
  EXPECT_EQ(paid.value()["total"], 5);
  // Paid is not enough to close a sale: it counts as open until it is printed.
  EXPECT_EQ(keys_of(ledger.open_sales("caixa").value()), std::vector<std::string>{"k-1"});
  // One lookup takes a ticket code or the order id as text.
  EXPECT_EQ(ledger.find("caixa", "A2").value()["key"], "k-1");
  EXPECT_EQ(ledger.find("caixa", "41").value()["key"], "k-1");
  // Lookups stay within their account. Finding nothing is a successful answer holding null, not an
  // error.
  EXPECT_EQ(ledger.find("bar", "41").value(), nullptr);

  // The codes are the sale's as last given.
  ASSERT_TRUE(ledger.record("caixa", {{"key", "k-1"}, {"codes", {"A3"}}}));
  // A new list replaces the old one, so A1 no longer leads to the sale.
  EXPECT_EQ(ledger.find("caixa", "A1").value(), nullptr);
  EXPECT_EQ(ledger.find("caixa", "A3").value()["key"], "k-1");

  ASSERT_TRUE(ledger.record("caixa", {{"key", "k-1"}, {"printedAt", 2000}}));
  // `printedAt` alone closes the sale; its status was already paid and has not changed.
  EXPECT_TRUE(ledger.open_sales("caixa").value().empty());
}

// A service restored from a backup gives an order id again: the new sale keeps it, the old row
// keeps its history, nothing is merged.
TEST(ledger, an_order_id_given_again_under_another_key_is_another_sale) {
  temp_dir dir;
  sales_ledger ledger(dir.path());
  ASSERT_TRUE(ledger.record("caixa", paid_sale("k-1", 44, 1000)));
  // The first sale is printed, so that the checks below can tell whether the second one wrongly
  // inherits its print.
  ASSERT_TRUE(ledger.record("caixa", {{"key", "k-1"}, {"printedAt", 1500}}));
  // Same order id 44, but another key, time and total. Had the rows been merged by id, the first
  // sale would show a total of 30 in place of 10.
  auto second = ledger.record("caixa", paid_sale("k-2", 44, 2000, 30));
  ASSERT_TRUE(second) << second.error_text();
  EXPECT_FALSE(second.value().contains("printedAt")) << "the new sale is not taken as printed";
  // The first sale is closed by its print, and the new one is open although it shares the id.
  EXPECT_EQ(keys_of(ledger.open_sales("caixa").value()), std::vector<std::string>{"k-2"});
  // When two rows carry the same id, a lookup by it gives the newer sale.
  EXPECT_EQ(ledger.find("caixa", "44").value()["key"], "k-2");
  const json first = entry_of(ledger, "k-1");
  EXPECT_EQ(first["id"], 44);
  EXPECT_EQ(first["printedAt"], 1500);
  EXPECT_EQ(first["total"], 10);
  // A later change of the old sale does not take the id back.
  ASSERT_TRUE(ledger.record("caixa", {{"key", "k-1"}, {"reprints", 1}}));
  // The lookup does not follow the latest change: k-1 was touched last, yet id 44 still leads to
  // k-2.
  EXPECT_EQ(ledger.find("caixa", "44").value()["key"], "k-2");
  // The end of 3000 takes in both times, 1000 and 2000, so the older row is still there beside the
  // new one.
  EXPECT_EQ(ledger.day("caixa", 0, 3000).value()["entries"].size(), 2u);
}

TEST(ledger, refuses_what_is_not_a_member_of_a_sale) {
  temp_dir dir;
  sales_ledger ledger(dir.path());
  // In order: no key, an empty key, an unknown member, a number given as text, an unknown status,
  // an unknown member inside an item, codes that are not text, an unknown member inside `offline`,
  // a null id, and something that is no object at all. Unknown members are refused and not
  // ignored, so a stray `token` or `pin` does not reach the file.
  const json refused[] = {
      {{"id", 1}},
      {{"key", ""}},
      {{"key", "k"}, {"token", "x"}},
      {{"key", "k"}, {"total", "10"}},
      {{"key", "k"}, {"status", "sold"}},
      {{"key", "k"}, {"items", {{{"name", "a"}, {"quantity", 1}, {"pin", "1234"}}}}},
      {{"key", "k"}, {"codes", {1, 2}}},
      {{"key", "k"}, {"offline", {{"codes", {"a"}}}}},
      {{"key", "k"}, {"id", nullptr}},
      json::array(),
  };
  for (const auto& entry : refused) EXPECT_FALSE(ledger.record("caixa", entry)) << entry;
  // A refusal must leave nothing behind, not even a row with the members that were valid. The
  // range from 0 to the largest integer takes in every time a sale here could have.
  EXPECT_TRUE(ledger.day("caixa", 0, INT64_MAX).value()["entries"].empty());
  // This sale would be valid by itself; it is refused for the empty account.
  EXPECT_FALSE(ledger.record("", paid_sale("k", 1, 1)));
}

TEST(ledger, a_day_newest_first_with_its_totals_per_payment_method) {
  temp_dir dir;
  sales_ledger ledger(dir.path());
  const std::int64_t day = 1767441600000;
  // The two amounts are chosen for their rounding: as doubles, 10.1 + 20.2 gives
  // 30.299999999999997, which is not equal to 30.3. The totals below are compared exactly, so a
  // plain sum of doubles would fail.
  ASSERT_TRUE(ledger.record("caixa", paid_sale("k-1", 1, day + 1, 10.1)));
  ASSERT_TRUE(ledger.record("caixa", paid_sale("k-2", 2, day + 2, 20.2)));
  auto pix = paid_sale("k-3", 3, day + 3, 5);
  pix["paymentMethod"] = "PIX";
  ASSERT_TRUE(ledger.record("caixa", pix));
  // A cancelled sale with a large total: it must show among the entries of the day but add nothing
  // to the totals.
  auto cancelled = paid_sale("k-4", 4, day + 4, 99);
  cancelled["status"] = "cancelled";
  ASSERT_TRUE(ledger.record("caixa", cancelled));
  // Exactly 24 hours after the start, which is the end of the range asked for below. The end is
  // exclusive, so k-5 belongs to the next day and its 7 is not counted.
  ASSERT_TRUE(ledger.record("caixa", paid_sale("k-5", 5, day + 86400000, 7)));
  const json answer = ledger.day("caixa", day, day + 86400000).value();
  EXPECT_EQ(keys_of(answer["entries"]), (std::vector<std::string>{"k-4", "k-3", "k-2", "k-1"}));
  // Grouped by payment method: the two cash sales make 30.3 and the PIX sale 5, while the
  // cancelled 99 appears nowhere.
  EXPECT_EQ(answer["totals"], json::parse(R"([{"paymentMethod":"Dinheiro","sales":2,"total":30.3},
                                              {"paymentMethod":"PIX","sales":1,"total":5}])"));
}

// Rows older than 30 days go unless their sale is unresolved.
TEST(ledger, retention_keeps_the_sales_still_unresolved) {
  temp_dir dir;
  sales_ledger ledger(dir.path());
  const auto now = std::chrono::system_clock::now();
  // The `LL` is needed: 31 × 86400000 is 2678400000, more than a 32-bit `int` can hold
  // (2147483647).
  const std::int64_t old = now_ms() - 31LL * 86400000;
  const std::int64_t recent = now_ms() - 29LL * 86400000;
  struct row_case {
    const char* key;
    json change;
    bool stays;
  };
  // Every row is 31 days old, so age alone would remove them all. Those that stay still need
  // something done: a print, an answer about the payment, or, for an offline sale, the sending to
  // the service. An offline sale without `sentAt` therefore stays even though it was printed.
  const row_case cases[] = {
      {"printed", {{"status", "paid"}, {"printedAt", old}}, false},
      {"never-printed", {{"status", "paid"}}, true},
      {"cut-print", {{"status", "paid"}, {"printState", "failed"}, {"pagesTaken", 2}}, true},
      {"registering", {{"status", "registering"}}, true},
      {"pending", {{"status", "pending"}}, true},
      {"cancelled", {{"status", "cancelled"}}, false},
      {"refused", {{"status", "refused"}}, false},
      {"offline-unsent",
       {{"status", "paid"}, {"printedAt", old}, {"offline", {{"reserveId", 3}}}},
       true},
      {"offline-sent",
       {{"status", "paid"}, {"printedAt", old}, {"offline", {{"reserveId", 4}, {"sentAt", old}}}},
       false},
  };
  for (const auto& c : cases) {
    json entry = c.change;
    entry["key"] = c.key;
    entry["time"] = old;
    // Each sale gets a code so that the checks below can see whether the codes go together with
    // their row.
    entry["codes"] = {std::string("code-") + c.key};
    ASSERT_TRUE(ledger.record("caixa", entry)) << c.key;
  }
  // Settled in every way, just as the "printed" case, but 29 days old: its age is all that keeps
  // it.
  ASSERT_TRUE(ledger.record(
      "caixa", {{"key", "recent"}, {"status", "paid"}, {"printedAt", recent}, {"time", recent}}));
  ASSERT_TRUE(ledger.remove_expired(now));
  for (const auto& c : cases) {
    // Asking for a removed sale is not an error; the ledger answers with null, which is what tells
    // the two outcomes apart.
    EXPECT_EQ(!entry_of(ledger, c.key).is_null(), c.stays) << c.key;
    EXPECT_EQ(!ledger.find("caixa", std::string("code-") + c.key).value().is_null(), c.stays)
        << c.key;
  }
  EXPECT_FALSE(entry_of(ledger, "recent").is_null());
}

TEST(ledger, the_former_journals_move_in_once_with_status_print_state_and_pages) {
  temp_dir dir;
  // Worked on as a copy, because moving the journals in renames their files and the fixtures must
  // stay as they are.
  std::filesystem::copy(journal_fixtures, dir.path() / "sales-journal");
  {
    // Opened in a block of its own, so that this ledger is closed before the second one starts on
    // the same directory.
    sales_ledger ledger(dir.path());
    const json printed = entry_of(ledger, "k-41");
    EXPECT_EQ(printed["id"], 41);
    EXPECT_EQ(printed["numero"], 5041);
    EXPECT_EQ(printed["printState"], "printed");
    EXPECT_EQ(printed["pagesTaken"], 2);
    EXPECT_EQ(printed["printedAt"], 1767441604000);
    EXPECT_EQ(printed["reprints"], 1);
    EXPECT_EQ(printed["event"], "Show de Verão");
    EXPECT_EQ(printed["items"][0]["name"], "Inteira");
    EXPECT_FALSE(printed.contains("request"));
    // A print cut short keeps how far it got, 2 of 5 pages, and with `printState` failed it
    // remains among the open sales below.
    const json cut = entry_of(ledger, "k-42");
    EXPECT_EQ(cut["printState"], "failed");
    EXPECT_EQ(cut["pagesTaken"], 2);
    EXPECT_EQ(cut["pagesTotal"], 5);
    EXPECT_EQ(entry_of(ledger, "k-43")["request"]["produtoList"][0]["id"], 7);
    // An entry without a key gets one made from its order id, here "legacy:45", so that it can be
    // asked for and changed as any other.
    EXPECT_EQ(entry_of(ledger, "legacy:45")["reprints"], 2) << "an entry without a key";
    EXPECT_EQ(entry_of(ledger, "k-46")["refusal"], "Sessão esgotada");
    // Each account's journal moves into its own account, though all of them share one ledger file.
    EXPECT_EQ(entry_of(ledger, "k-90", "bar")["id"], 90);
    EXPECT_EQ(keys_of(ledger.open_sales("caixa").value()),
              (std::vector<std::string>{"k-44", "k-43", "k-42"}));
    // The lookup also takes the order's `numero`, which differs from its id: 5045 for order 45.
    EXPECT_EQ(ledger.find("caixa", "5045").value()["key"], "legacy:45");
    EXPECT_TRUE(ledger.status("caixa")["recovered"].is_null()) << "nothing was damaged";
    // A change made after the move. If the journals were read in again at the next start, the
    // former state of k-42, without `printedAt`, would replace it.
    ASSERT_TRUE(ledger.record("caixa", {{"key", "k-42"}, {"printedAt", 1767441800000}}));
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "sales-journal"))
    EXPECT_TRUE(entry.path().string().ends_with(".json.migrated-to-ledger")) << entry.path();

  // Started again, nothing is moved twice and nothing moved is undone.
  sales_ledger again(dir.path());
  EXPECT_EQ(entry_of(again, "k-42")["printedAt"], 1767441800000);
  // Six is the five sales k-41 to k-44 and k-46 plus legacy:45; the sale of the account "bar" is
  // not counted, and a second move would not go unnoticed.
  EXPECT_EQ(again.day("caixa", 0, INT64_MAX).value()["entries"].size(), 6u);
}

// A former journal that cannot be read whole is never dropped in silence: what can be read
// moves in, the file is kept, ledger_status tells.
TEST(ledger, a_damaged_former_journal_moves_what_can_be_read_and_says_so) {
  const std::string whole = read_text(
      journal_fixtures / "e3d7b71d78b2fcdf81575b07832bd28ac63949df11aa6f55dbba726333b77780.json");
  // Marks where the third entry begins. Cutting 40 characters later leaves that entry unfinished,
  // with two whole ones before it.
  const auto third = whole.find("{\"id\":\"k-43\"");
  struct damage_case {
    const char* kind;
    std::string text;
    std::vector<std::string> moved;
  };
  // The last two are valid JSON, so parsing alone does not find them out: in one `entries` is an
  // object and not a list, in the other there is no account at all. They count as damage just as
  // garbage does.
  const damage_case cases[] = {
      {"cut in the third entry", whole.substr(0, third + 40), {"k-41", "k-42"}},
      {"garbage", std::string("\x7f\x45\x4c\x46 not a journal \xff\xfe", 22), {}},
      {"valid JSON of another shape", R"({"account":"caixa","entries":{"id":41}})", {}},
      {"a list", "[]", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    temp_dir dir;
    write_text(dir.path() / "sales-journal" / "caixa.json", c.text);
    sales_ledger ledger(dir.path());
    // The count catches surplus rows, such as a half-read third sale; the loop after it makes sure
    // the right ones came over.
    EXPECT_EQ(keys_of(ledger.day("caixa", 0, INT64_MAX).value()["entries"]).size(), c.moved.size());
    for (const auto& key : c.moved) EXPECT_FALSE(entry_of(ledger, key).is_null()) << key;
    const json status = ledger.status("caixa");
    EXPECT_TRUE(status["writable"]);
    // The report is made even when no row could be saved, in which case `rows` is 0. It reaches
    // "caixa" also when the text itself names no account.
    ASSERT_TRUE(status["recovered"].is_object()) << status;
    EXPECT_EQ(status["recovered"]["rows"], c.moved.size());
    EXPECT_EQ(status["recovered"]["keptAs"], "caixa.json.migrated-to-ledger");
    // Byte for byte the file that was found, so what could not be read is still there for someone
    // to look at.
    EXPECT_EQ(read_text(dir.path() / "sales-journal" / "caixa.json.migrated-to-ledger"), c.text);
  }
}

// The window's ledger and `pdv invoke` beside it write the same file at once: every change lands.
TEST(ledger, two_processes_writing_at_once) {
  temp_dir dir;
  // The children work out this path from `XDG_DATA_HOME` and the bundle id; the ledger opened here
  // has to use the same one, or the two sides would write different files.
  const auto data_dir = dir.path() / pdv::build::bundle_id;
  sales_ledger ledger(data_dir);
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + dir.path().string()};
  constexpr int children = 4;
  constexpr int writes = 20;
  std::vector<GPid> pids;
  for (int c = 0; c < children; ++c) {
    // The JSON stands in double quotes for the shell, so its own quotes are escaped and `$i` is
    // still replaced: child 0 first records the key "c0-1". Every write is a new process that
    // opens the ledger afresh. A failed one prints a message and the loop goes on, so its loss
    // shows in the final count.
    std::string script = "for i in $(seq 1 " + std::to_string(writes) + "); do " + PDV_EXECUTABLE +
                         " invoke ledger_record \"{\\\"account\\\":\\\"caixa\\\",\\\"entry\\\":"
                         "{\\\"key\\\":\\\"c" +
                         std::to_string(c) +
                         "-$i\\\",\\\"status\\\":\\\"paid\\\",\\\"time\\\":$i}}\" >/dev/null || "
                         "echo failed >&2; done";
    std::vector<std::string> args = {"/bin/sh", "-c", script};
    std::vector<gchar*> argv;
    // The pointers lead into the strings of `args`, which must therefore stay alive and unchanged
    // until the spawn has returned. The list ends with a null pointer, as the call requires.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Changes a copy of the environment, not that of this process; the copy is ours to free once
    // the child has been started.
    gchar** envp = g_environ_setenv(g_get_environ(), "XDG_DATA_HOME", dir.path().c_str(), TRUE);
    GPid pid = 0;
    // Without `G_SPAWN_DO_NOT_REAP_CHILD`, GLib would detach the child and the `waitpid` below
    // could not collect its exit status.
    ASSERT_TRUE(g_spawn_async(nullptr, argv.data(), envp, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                              nullptr, &pid, nullptr));
    g_strfreev(envp);
    pids.push_back(pid);
  }
  // Written while the children are running, which is the point of the test: a ledger locked by one
  // of them must make this call wait, not fail.
  for (int i = 0; i < 200; ++i)
    ASSERT_TRUE(ledger.record("caixa", paid_sale("own-" + std::to_string(i), i + 1, 100000 + i)));
  for (GPid pid : pids) {
    int wait_status = 0;
    ::waitpid(pid, &wait_status, 0);
    EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0);
  }
  // 200 of our own plus 4 × 20 from the children makes 280. All keys differ, so a smaller number
  // means a lost write.
  EXPECT_EQ(ledger.day("caixa", 0, INT64_MAX).value()["entries"].size(), 200u + children * writes);
}

}  // namespace

// The sales journal: entries through a sale's life, one journal per account, unusable files kept
// aside, pruning at start-up, and saves killed half way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/call_and_wait.h"
#include "bridge/journal_commands.h"
#include "store/sales_journal.h"
#include "temp_dir.h"

using pdv::json;
using pdv::store::sales_journals;
using namespace std::chrono_literals;

namespace {

// Journal times are whole milliseconds since the epoch, so anything finer in the clock's reading
// is cut off.
std::int64_t ms(std::chrono::system_clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

// The number shown is derived from the id, so sale 41 is "P41" and a test can tell from it that an
// entry kept its first members. It starts unprinted with 0 reprints.
json sale(int id, std::int64_t time, const char* status = "paid") {
  return {{"id", id},           {"numero", "P" + std::to_string(id)},
          {"module", "ticket"}, {"time", time},
          {"total", 25.5},      {"paymentMethod", "Dinheiro"},
          {"status", status},   {"printedAt", nullptr},
          {"reprints", 0}};
}

// Counts by a part of the name and does not go into subfolders. The tests use it to find files set
// aside, whose full names they do not know.
std::size_t files_named(const std::filesystem::path& dir, const std::string& part) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().find(part) != std::string::npos) ++count;
  return count;
}

// Each later record carries the id and the one member that changes. They have to merge into the
// entry with that id: the final checks find "paid", the print time and the first record's "P41"
// together in a single entry.
TEST(sales_journal, follows_a_sale_through_its_life_and_a_restart) {
  temp_dir dir;
  const auto now = ms(std::chrono::system_clock::now());
  {
    // Through the commands, as the page calls them.
    pdv::bridge::command_table table;
    sales_journals journals(dir.path());
    pdv::bridge::add_journal_commands(table, journals);
    auto call = [&table](const char* name, json args) {
      return pdv::app::call_and_wait(table, name, args);
    };
    ASSERT_TRUE(
        call("journal_record", {{"account", "caixa"}, {"entry", sale(41, now, "pending")}}));
    ASSERT_TRUE(call("journal_record",
                     {{"account", "caixa"}, {"entry", {{"id", 41}, {"status", "paid"}}}}));
    ASSERT_TRUE(call("journal_record",
                     {{"account", "caixa"}, {"entry", {{"id", 41}, {"printedAt", now + 5}}}}));
    // The entry starts with reprints at 0, so two calls give 2. The count is kept by the journal,
    // as the page sends just the account and the id.
    ASSERT_TRUE(call("journal_reprinted", {{"account", "caixa"}, {"id", 41}}));
    auto last = call("journal_reprinted", {{"account", "caixa"}, {"id", 41}});
    ASSERT_TRUE(last);
    EXPECT_EQ(last.value()["reprints"], 2);
    EXPECT_TRUE(last.value()["lastReprintAt"].is_number());
    // An unknown id is an error and must not create an entry; the list read after the restart
    // still has one.
    EXPECT_FALSE(call("journal_reprinted", {{"account", "caixa"}, {"id", 99}}));
  }
  // A new run reads what the last one wrote.
  sales_journals again(dir.path());
  auto entries = again.list("caixa");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries.value().size(), 1u);
  const auto& entry = entries.value()[0];
  EXPECT_EQ(entry["status"], "paid");
  EXPECT_EQ(entry["printedAt"], now + 5);
  EXPECT_EQ(entry["reprints"], 2);
  EXPECT_EQ(entry["numero"], "P41");
  // The file names the account and holds only the entries.
  json file = json::parse(read_text(again.file_of("caixa")));
  EXPECT_EQ(file["account"], "caixa");
  EXPECT_EQ(file["entries"].size(), 1u);
}

// One bad member refuses the entire entry: the count of 0 at the end shows that the permitted
// part, such as the id, was not stored without it.
TEST(sales_journal, refuses_members_it_does_not_know) {
  temp_dir dir;
  sales_journals journals(dir.path());
  const json refused[] = {
      json::array(),
      {{"numero", 1}},                             // no id
      {{"id", json::object()}},                    // id not a number or text
      {{"id", 1}, {"cpf_cnpj", "12345678901"}},    // a buyer's document
      {{"id", 1}, {"access_token", "abc"}},        // a token
      {{"id", 1}, {"event", {{"nome", "Show"}}}},  // nested values
  };
  for (const auto& entry : refused) EXPECT_FALSE(journals.record("caixa", entry)) << entry.dump();
  EXPECT_EQ(journals.list("caixa").value().size(), 0u);
  // The empty name is an error, while a named account without sales, such as "gerente" in the next
  // test, succeeds with an empty list.
  EXPECT_FALSE(journals.list("")) << "an empty account has no journal";
}

TEST(sales_journal, each_account_sees_only_its_own_sales) {
  temp_dir dir;
  const auto now = ms(std::chrono::system_clock::now());
  {
    sales_journals journals(dir.path());
    ASSERT_TRUE(journals.record("bilheteria", sale(1, now)));
    ASSERT_TRUE(journals.record("bilheteria", sale(2, now + 10)));
    ASSERT_TRUE(journals.record("caixa", sale(3, now)));
    // Separate files are what keeps the accounts apart, so two names must not lead to the same
    // path.
    EXPECT_NE(journals.file_of("bilheteria"), journals.file_of("caixa"));
  }
  sales_journals journals(dir.path());
  const auto first = journals.list("bilheteria").value();
  ASSERT_EQ(first.size(), 2u);
  // Sale 2 was recorded last and is 10 ms later than sale 1, so it leads the list.
  EXPECT_EQ(first[0]["id"], 2) << "newest first";
  EXPECT_EQ(first[1]["id"], 1);
  const auto second = journals.list("caixa").value();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]["id"], 3);
  EXPECT_EQ(journals.list("gerente").value().size(), 0u);
}

// The contents fail in different ways: JSON cut short, text that is not JSON, an array at the top,
// an object without entries, and entries that are an object instead of an array. Each runs in its
// own folder, so exactly one file set aside can be expected.
TEST(sales_journal, keeps_an_unusable_file_aside_and_starts_a_new_one) {
  const char* contents[] = {"{\"account\":\"caixa\",\"entries\":[{\"id\":1", "not json", "[]",
                            "{\"account\":\"caixa\"}", "{\"entries\":{}}"};
  for (const char* content : contents) {
    temp_dir dir;
    const auto now = ms(std::chrono::system_clock::now());
    sales_journals journals(dir.path());
    const auto file = journals.file_of("caixa");
    write_text(file, content);

    // The read itself moves the bad file away and still succeeds with an empty list, so a damaged
    // journal does not stop the page from working.
    auto listed = journals.list("caixa");
    ASSERT_TRUE(listed) << content;
    EXPECT_EQ(listed.value().size(), 0u) << content;
    ASSERT_EQ(files_named(dir.path(), ".invalid-"), 1u) << content;
    // The file set aside must hold the same bytes as before, since it may be the last trace of
    // those sales.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().string().find(".invalid-") != std::string::npos)
        EXPECT_EQ(read_text(entry.path()), content);

    // Selling goes on in a new journal.
    ASSERT_TRUE(journals.record("caixa", sale(7, now))) << content;
    // The new journal takes over the original path, and sale 7 is its one entry.
    EXPECT_EQ(json::parse(read_text(file))["entries"].size(), 1u) << content;
  }
}

// With the limit at thirty days, the sale of 31 days ago goes and the one of 29 days ago stays.
// The same `now` dates the sales and is passed to prune, so the time the test takes cannot move a
// sale across the limit.
TEST(sales_journal, prunes_entries_older_than_thirty_days_at_start_up) {
  temp_dir dir;
  const auto now = std::chrono::system_clock::now();
  {
    sales_journals journals(dir.path());
    ASSERT_TRUE(journals.record("caixa", sale(1, ms(now - 31 * 24h))));
    ASSERT_TRUE(journals.record("caixa", sale(2, ms(now - 29 * 24h))));
    ASSERT_TRUE(journals.record("caixa", sale(3, ms(now))));
    ASSERT_TRUE(journals.record("bar", sale(4, ms(now - 40 * 24h))));
  }
  // This file belongs to no account the test names. Pruning has to go through the folder itself to
  // come across it, and one bad file must not keep the journals beside it from being pruned.
  write_text(dir.path() / "0000.json", "garbage");
  sales_journals journals(dir.path());
  journals.prune(now);

  // A new object that has been told no account must still prune both journals: "caixa" keeps sales
  // 3 and 2, and "bar", whose one sale is 40 days old, ends up empty.
  const auto kept = journals.list("caixa").value();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]["id"], 3);
  EXPECT_EQ(kept[1]["id"], 2);
  EXPECT_EQ(journals.list("bar").value().size(), 0u);
  // Pruning rewrites the file, and the account's name has to survive that along with the entries.
  EXPECT_EQ(json::parse(read_text(journals.file_of("caixa")))["account"], "caixa");
  EXPECT_EQ(files_named(dir.path(), "0000.json.invalid-"), 1u) << "kept aside at start-up";
}

// A half-written temporary file must be neither read as the journal nor set aside as an invalid
// one. The complete journal beside it stays in force.
TEST(sales_journal, a_torn_temporary_file_beside_the_journal_is_ignored) {
  temp_dir dir;
  const auto now = ms(std::chrono::system_clock::now());
  std::filesystem::path file;
  {
    sales_journals journals(dir.path());
    ASSERT_TRUE(journals.record("caixa", sale(5, now)));
    file = journals.file_of("caixa");
  }
  // What a save killed before its rename leaves: half a journal under the temporary name.
  const auto torn = file.parent_path() / ("." + file.filename().string() + ".Ab12Cd");
  const std::string whole = read_text(file);
  write_text(torn, whole.substr(0, whole.size() / 2));
  // Dated two minutes back, the file looks like one left by an earlier run and not like a save
  // that is still going on.
  std::filesystem::last_write_time(torn, std::filesystem::file_time_type::clock::now() - 2min);

  sales_journals journals(dir.path());
  const auto entries = journals.list("caixa").value();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["id"], 5);
  // The leftover is deleted, not just passed over, so killed saves do not pile up in the folder.
  EXPECT_FALSE(std::filesystem::exists(torn));
  EXPECT_EQ(files_named(dir.path(), ".invalid-"), 0u);
}

// Kills a child that saves without pause and then reads what is on the disk. The delays spread the
// kill over different moments, from before the first finished save to a journal with many sales.
TEST(sales_journal, killed_while_writing_leaves_the_old_or_the_new_journal) {
  const auto now = ms(std::chrono::system_clock::now());
  for (int delay_ms : {3, 15, 40, 90}) {
    temp_dir dir;
    // A short-lived object is enough to learn the path, which is known before the file exists.
    const auto file = sales_journals(dir.path()).file_of("caixa");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each save adds one sale: a whole journal holds sales 0 .. n-1 and nothing else.
      sales_journals journals(dir.path());
      // The loop ends by the kill or by a failed save. _exit(3) leaves at once, so the child does
      // not return into the test runner and go on with tests as a second copy of it.
      for (int i = 0;; ++i)
        if (!journals.record("caixa", sale(i, now + i))) _exit(3);
    }
    usleep(delay_ms * 1000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that left through _exit(3) was not ended by a signal, so a failed save is reported
    // here and not mistaken for the kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writing loop stopped on its own";
    if (!std::filesystem::exists(file)) continue;  // killed before the first save finished

    // With exceptions off, broken JSON gives a discarded value that is not an object, so the next
    // line reports a torn file as a failure with its delay.
    json journal = json::parse(read_text(file), nullptr, false);
    ASSERT_TRUE(journal.is_object()) << "torn after " << delay_ms << " ms";
    const auto& entries = journal["entries"];
    // In the file the oldest sale comes first, unlike in list(). After three finished saves the
    // ids are 0, 1, 2, so an id that differs from its index means a sale was lost, doubled or
    // moved.
    for (std::size_t i = 0; i < entries.size(); ++i) ASSERT_EQ(entries[i]["id"], i);
    // The next run reads it as it is, without keeping anything aside.
    sales_journals journals(dir.path());
    EXPECT_EQ(journals.list("caixa").value().size(), entries.size());
    EXPECT_EQ(files_named(dir.path(), ".invalid-"), 0u);
  }
}

}  // namespace

namespace {

// A sale sent off before its order is known. With no order number yet, its key serves as the id,
// as text, and the full request is kept with it, including the buyer's document that a later test
// expects to vanish.
json registering(const std::string& key, std::int64_t time) {
  return {{"id", key},
          {"idempotencyKey", key},
          {"status", "registering"},
          {"time", time},
          {"total", 10},
          {"saleKey", "[1,[[7,2]]]"},
          {"items", json::array({{{"name", "Água mineral 500 ml"}, {"quantity", 2}}})},
          {"request",
           {{"cadastro", {{"id", 9}, {"cpf_cnpj", "12345678901"}}},
            {"evento", {{"id", 1}}},
            {"pagamento", {{"gateway", "external"}, {"amount", 10}}},
            {"produtoList", json::array({{{"id", 7}, {"quantidade", 2}}})}}}};
}

// Masks the result to the permission bits so that it compares equal to plain perms values. Unlike
// lstat, status follows links.
std::filesystem::perms mode_of(const std::filesystem::path& path) {
  return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
}

// Follows one entry from its text id to the order's number. The request may stay just as long as
// the order is unknown, because it holds the buyer's document.
TEST(sales_journal, a_registration_becomes_its_order_and_drops_the_request) {
  temp_dir dir;
  const auto now = ms(std::chrono::system_clock::now());
  sales_journals journals(dir.path() / "sales-journal");
  ASSERT_TRUE(journals.record("caixa", registering("k-1", now)));
  // The file may name the buyer while the order is unknown: its owner alone reads it.
  EXPECT_EQ(mode_of(journals.file_of("caixa")),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(mode_of(dir.path() / "sales-journal"), std::filesystem::perms::owner_all);

  // The answer names the order: the entry found by its key takes the order's id.
  auto stored = journals.record("caixa", {{"id", 41},
                                          {"idempotencyKey", "k-1"},
                                          {"numero", 5001},
                                          {"status", "paid"},
                                          {"request", nullptr}});
  ASSERT_TRUE(stored) << stored.error_text();
  const auto entries = journals.list("caixa").value();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["id"], 41);
  EXPECT_EQ(entries[0]["status"], "paid");
  EXPECT_EQ(entries[0]["time"], now) << "the registration's members stay";
  EXPECT_EQ(entries[0]["items"][0]["quantity"], 2);
  EXPECT_FALSE(entries[0].contains("request"));
  // Searches the raw text of the file, so a copy of the document left under any other member would
  // be found too.
  EXPECT_EQ(read_text(journals.file_of("caixa")).find("12345678901"), std::string::npos)
      << "the buyer's document left the file with the request";

  // A leftover of the registration beside the order's entry becomes one entry.
  ASSERT_TRUE(journals.record("caixa", registering("k-2", now)));
  ASSERT_TRUE(journals.record("caixa", {{"id", 42}, {"status", "paid"}}));
  ASSERT_TRUE(journals.record("caixa", {{"id", 42}, {"idempotencyKey", "k-2"}}));
  const auto merged = journals.list("caixa").value();
  // Orders 41 and 42 are left. The numeric ids show that no entry with the text id "k-2" stayed
  // behind.
  ASSERT_EQ(merged.size(), 2u);
  for (const auto& entry : merged) EXPECT_TRUE(entry["id"].is_number()) << entry.dump();
}

TEST(sales_journal, refuses_a_request_or_lines_of_the_wrong_shape) {
  temp_dir dir;
  sales_journals journals(dir.path());
  // A text id is accepted, as the registrations show, so each refusal below comes from the one
  // member added here.
  auto with = [](const char* member, json value) {
    json entry{{"id", "k"}};
    entry[member] = std::move(value);
    return entry;
  };
  // The requests fail for being text, for an unknown member beside a good one, for nesting from a
  // down to f, and for a text of 70 * 1024 = 71680 characters. The lines, codes and refunds fail
  // for the wrong type or for a member that does not belong there, even one inside a refund's own
  // items.
  const json refused[] = {
      with("request", "text"),
      with("request", {{"evento", {{"id", 1}}}, {"access_token", "abc"}}),
      with("request", {{"evento", {{"a", {{"b", {{"c", {{"d", {{"e", {{"f", 1}}}}}}}}}}}}}}),
      with("request", {{"cupom", std::string(70 * 1024, 'x')}}),
      with("items", {{"name", "x"}}),
      with("items", json::array({{{"name", "x"}, {"cpf_cnpj", "1"}}})),
      with("items", json::array({{{"name", {{"nested", 1}}}}})),
      with("codes", "ABC"),
      with("codes", json::array({1})),
      with("refunds", json::array({{{"amount", 10}, {"pin", "1234"}}})),
      with("refunds", json::array({{{"items", json::array({{{"code", "A"}, {"cpf", "1"}}})}}})),
  };
  for (const auto& entry : refused) EXPECT_FALSE(journals.record("caixa", entry)) << entry.dump();
  EXPECT_EQ(journals.list("caixa").value().size(), 0u);

  // A sale's codes and its refunds are kept as the page sent them.
  const json refunds =
      json::array({{{"items", json::array({{{"code", "K7QX"}, {"name", "Meia"}, {"amount", 60}}})},
                    {"amount", 60},
                    {"reason", "Erro na venda"},
                    {"method", "Dinheiro"},
                    {"time", 1767452400000},
                    {"operator", "Carla"}}});
  ASSERT_TRUE(journals.record(
      "caixa", {{"id", 7}, {"codes", json::array({"K7QX", "M9PL"})}, {"refunds", refunds}}));
  // Reads one entry by its id instead of the list, and the nested refund lines must come back
  // equal to what was sent.
  const auto kept = journals.entry("caixa", 7).value();
  EXPECT_EQ(kept["codes"], json::array({"K7QX", "M9PL"}));
  EXPECT_EQ(kept["refunds"], refunds);
}

// The parent and a forked child write to one journal at the same time. If a save were based on a
// copy read before the other's save, the later one would erase the earlier sale and the total
// would fall short.
TEST(sales_journal, two_writers_at_once_lose_nothing) {
  // Each process reads the file afresh under its lock: the window and `pdv invoke` side by side.
  temp_dir dir;
  const auto now = ms(std::chrono::system_clock::now());
  constexpr int per_writer = 40;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // Created after the fork, so each process has its own object and shares nothing with the other
  // but the files.
  sales_journals journals(dir.path());
  // The child uses ids 1000 to 1039 and the parent 0 to 39. Without a common id no two records
  // merge, and the total must be 2 * 40 = 80.
  const int first = child == 0 ? 1000 : 0;
  // A failed save ends the child with status 3. In the parent it is not reported here but shows as
  // a missing sale in the final count.
  for (int i = 0; i < per_writer; ++i)
    if (!journals.record("caixa", sale(first + i, now + i)) && child == 0) _exit(3);
  // _exit runs no destructors, so the child's copy of temp_dir does nothing to the folder that the
  // parent is still using.
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(journals.list("caixa").value().size(), 2u * per_writer);
}

TEST(sales_journal, a_journal_changed_by_another_writer_is_read_afresh) {
  // This object keeps the journal it last wrote; another writer's file replaces it.
  temp_dir dir;
  sales_journals window(dir.path());
  sales_journals other(dir.path());
  // An id that is not there is a success with a null value, not an error. Asking before any save
  // also makes this object look at the journal while it is still empty.
  EXPECT_EQ(window.entry("caixa", 1).value(), json());
  ASSERT_TRUE(window.record("caixa", sale(1, 1)));
  ASSERT_TRUE(other.record("caixa", sale(2, 2)));
  // This object last wrote a journal holding sale 1 alone. If it built on that copy, sale 2 from
  // the other object would be lost, and the list below would have 2 entries instead of 3.
  ASSERT_TRUE(window.record("caixa", sale(3, 3)));
  // The change comes from the object that did not record sale 1, and the first object must see it
  // in its next read.
  ASSERT_TRUE(other.update("caixa", {{"id", 1}, {"printedAt", 9}}));
  const auto listed = window.list("caixa");
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed.value().size(), 3u);
  EXPECT_EQ(window.entry("caixa", 1).value()["printedAt"], 9);
  EXPECT_EQ(other.entry("caixa", 3).value()["numero"], "P3");
  EXPECT_EQ(window.entry("caixa", 4).value(), json());
}

// check has to give the same verdict as a real save: both are refused while the folder is blocked,
// and check passes again once it is back.
TEST(sales_journal, check_tells_whether_the_journal_can_be_written) {
  temp_dir dir;
  const auto folder = dir.path() / "sales-journal";
  sales_journals journals(folder);
  ASSERT_TRUE(journals.record("caixa", sale(1, 1)));
  // The folder taken by a file: nothing can be written there (a read-only disk is alike).
  std::filesystem::rename(folder, dir.path() / "kept");
  write_text(folder, "not a folder");
  const auto refused = journals.check("caixa");
  ASSERT_FALSE(refused);
  // The refusal has to carry a text, so that the caller has something to show.
  EXPECT_FALSE(refused.error_text().empty());
  EXPECT_FALSE(journals.record("caixa", sale(2, 2)));

  // The file must go first, as a folder cannot be renamed onto a path that a plain file holds.
  std::filesystem::remove(folder);
  std::filesystem::rename(dir.path() / "kept", folder);
  EXPECT_TRUE(journals.check("caixa"));
  // Sale 1 is still there, and neither the refused sale 2 nor check itself has added an entry.
  EXPECT_EQ(journals.list("caixa").value().size(), 1u);
}

}  // namespace

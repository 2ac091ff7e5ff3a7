// A sale's print in its journal entry: "printing" before the first byte, the pages taken while
// it prints, the outcome, a retry from the first page not taken, and reprints.
#include "bridge/print_journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "temp_dir.h"

using pdv::json;
using pdv::bridge::journal_reference;
using pdv::bridge::journal_reference_of;
using pdv::bridge::print_journal;
using pdv::store::sales_journals;
using namespace std::chrono_literals;

namespace {

json entry_of(const sales_journals& journals, const json& id) {
  const json entries = journals.list("caixa").value();
  for (const auto& entry : entries)
    if (entry["id"] == id) return entry;
  return nullptr;
}

// Waits for the writer thread, which writes on its own schedule.
template <class Condition>
bool eventually(Condition condition) {
  for (int i = 0; i < 200 && !condition(); ++i) std::this_thread::sleep_for(10ms);
  return condition();
}

TEST(print_journal, reads_the_reference_of_a_job) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"printer":{},"job":{},"journal":{"account":"caixa","id":41}})", true},
      {R"({"journal":{"account":"caixa","id":"k-1","reprint":true}})", true},
      {R"({"printer":{},"job":{}})", false},
      {R"({"journal":{"account":"","id":41}})", false},
      {R"({"journal":{"account":"caixa","id":{"x":1}}})", false},
      {R"({"journal":"caixa"})", false},
      {"not json", false},
  };
  for (const auto& [text, usable] : cases)
    EXPECT_EQ(journal_reference_of(text).has_value(), usable) << text;
  const auto reprint = journal_reference_of(R"({"journal":{"account":"a","id":7,"reprint":true}})");
  ASSERT_TRUE(reprint);
  EXPECT_EQ(reprint->id, 7);
  EXPECT_TRUE(reprint->reprint);
}

TEST(print_journal, a_cut_print_and_the_retry_of_the_missing_pages) {
  temp_dir dir;
  sales_journals journals(dir.path());
  ASSERT_TRUE(journals.record("caixa", {{"id", 41}, {"status", "paid"}, {"printedAt", nullptr}}));
  {
    print_journal print(journals, {"caixa", 41, false}, 20ms);
    print.sending(20, 1);
    const auto started = entry_of(journals, 41);
    EXPECT_EQ(started["printState"], "printing") << "written before the first byte";
    EXPECT_EQ(started["pagesTotal"], 20);
    EXPECT_TRUE(started["printStartedAt"].is_number());
    for (std::size_t page = 1; page <= 5; ++page) print.pages_taken(page);
    // A kill now would leave the count the printer took.
    EXPECT_TRUE(eventually([&] { return entry_of(journals, 41)["pagesTaken"] == 5; }));
    print.finished("Sem papel na impressora (5 de 20 páginas impressas).");
  }
  auto failed = entry_of(journals, 41);
  EXPECT_EQ(failed["printState"], "failed");
  EXPECT_EQ(failed["pagesTaken"], 5);
  EXPECT_TRUE(failed["printedAt"].is_null());

  // The retry starts at page 6: the count goes on from there.
  {
    print_journal print(journals, {"caixa", 41, false}, 20ms);
    print.sending(20, 6);
    EXPECT_EQ(entry_of(journals, 41)["pagesTaken"], 5);
    print.pages_taken(20);
    print.finished("OK");
  }
  const auto printed = entry_of(journals, 41);
  EXPECT_EQ(printed["printState"], "printed");
  EXPECT_EQ(printed["pagesTaken"], 20);
  EXPECT_TRUE(printed["printedAt"].is_number());
}

TEST(print_journal, a_failure_before_any_byte_changes_nothing) {
  temp_dir dir;
  sales_journals journals(dir.path());
  const json before{{"id", 41}, {"status", "paid"}, {"printState", "failed"}, {"pagesTaken", 5}};
  ASSERT_TRUE(journals.record("caixa", before));
  print_journal(journals, {"caixa", 41, false}).finished("Impressora não encontrada.");
  EXPECT_EQ(entry_of(journals, 41), before);
}

TEST(print_journal, a_reprint_counts_once_and_leaves_the_first_print_alone) {
  temp_dir dir;
  sales_journals journals(dir.path());
  ASSERT_TRUE(journals.record("caixa", {{"id", 41}, {"status", "paid"}, {"printedAt", 1000}}));
  {
    print_journal print(journals, {"caixa", 41, true});
    print.sending(3, 1);
    print.pages_taken(1);
    print.finished("Tampa aberta.");
  }
  EXPECT_EQ(entry_of(journals, 41).value("reprints", json()), nullptr);
  EXPECT_FALSE(entry_of(journals, 41).contains("printState"));
  {
    print_journal print(journals, {"caixa", 41, true});
    print.sending(3, 1);
    print.finished("OK");
  }
  const auto entry = entry_of(journals, 41);
  EXPECT_EQ(entry["reprints"], 1);
  EXPECT_EQ(entry["printedAt"], 1000);

  // A whole reprint of a cut print leaves nothing missing.
  ASSERT_TRUE(journals.record(
      "caixa", {{"id", 42}, {"status", "paid"}, {"printState", "failed"}, {"pagesTaken", 2}}));
  print_journal(journals, {"caixa", 42, true}).finished("OK");
  EXPECT_TRUE(entry_of(journals, 42)["printedAt"].is_number());
}

TEST(print_journal, a_sale_missing_from_the_journal_is_not_added) {
  temp_dir dir;
  sales_journals journals(dir.path());
  print_journal print(journals, {"caixa", 99, false});
  print.sending(2, 1);
  print.finished("OK");
  EXPECT_EQ(journals.list("caixa").value().size(), 0u);
}

// The folder cannot be written meanwhile (a file stands where it should be: root's writes get
// past a read-only mode, not past that). The print ends while it is so; once the folder is back,
// the next write of the journal carries the outcome, also for a sale whose order id arrives only
// then (its entry was still keyed by the idempotency key).
TEST(print_journal, a_print_ended_while_the_journal_could_not_be_written_is_kept) {
  temp_dir dir;
  const auto folder = dir.path() / "journal";
  sales_journals journals(folder);
  ASSERT_TRUE(journals.record("caixa", {{"id", 41}, {"status", "paid"}, {"printedAt", nullptr}}));
  ASSERT_TRUE(journals.record(
      "caixa", {{"id", "k-9"}, {"idempotencyKey", "k-9"}, {"status", "registering"}}));
  std::filesystem::rename(folder, dir.path() / "aside");
  { std::ofstream blocker(folder); }
  for (const json id : {json(41), json(77)}) {
    print_journal print(journals, {"caixa", id, false});
    print.sending(3, 1);
    print.pages_taken(3);
    print.finished("OK");
  }
  EXPECT_FALSE(journals.check("caixa"));

  std::filesystem::remove(folder);
  std::filesystem::rename(dir.path() / "aside", folder);
  ASSERT_TRUE(journals.check("caixa"));
  EXPECT_EQ(entry_of(journals, 41)["printState"], "printed");
  EXPECT_EQ(entry_of(journals, 41)["pagesTaken"], 3);
  const auto paid =
      journals.record("caixa", {{"id", 77}, {"idempotencyKey", "k-9"}, {"status", "paid"}});
  ASSERT_TRUE(paid);
  EXPECT_TRUE(paid.value()["printedAt"].is_number());
  EXPECT_TRUE(entry_of(journals, 77)["printedAt"].is_number());
}

}  // namespace

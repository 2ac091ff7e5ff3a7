// A sale's print in its ledger row: "printing" before the first byte, the pages taken and known
// out while it prints, the outcome, a retry from a page, and reprints. (A print that ends
// while the disk is full: print_command_test.)
#include "bridge/print_ledger.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ledger_fixtures.h"
#include "temp_dir.h"

using pdv::json;
using pdv::bridge::ledger_reference;
using pdv::bridge::ledger_reference_of;
using pdv::bridge::print_ledger;
using pdv::store::sales_ledger;
using namespace std::chrono_literals;

namespace {

TEST(print_ledger, reads_the_reference_of_a_job) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"printer":{},"job":{},"ledger":{"account":"caixa","key":"k-1"}})", true},
      {R"({"ledger":{"account":"caixa","key":"k-1","reprint":true}})", true},
      {R"({"printer":{},"job":{}})", false},
      {R"({"ledger":{"account":"","key":"k-1"}})", false},
      {R"({"ledger":{"account":"caixa","key":41}})", false},
      {R"({"ledger":"caixa"})", false},
      {R"({"journal":{"account":"caixa","id":41}})", false},
  };
  for (const auto& [text, usable] : cases)
    EXPECT_EQ(ledger_reference_of(json::parse(text)).has_value(), usable) << text;
  const auto reprint = ledger_reference_of(json::parse(R"({"ledger":{"account":"a","key":"k",
                                                          "reprint":true}})"));
  ASSERT_TRUE(reprint);
  EXPECT_EQ(reprint->key, "k");
  EXPECT_TRUE(reprint->reprint);
}

// Taken is not printed: after a cut the row counts as printed only the pages known out. A
// printer that confirms tells which (what it took beyond them is gone); for one that does not,
// every page it took may be out, and none is known.
TEST(print_ledger, a_cut_print_counts_only_the_pages_known_out) {
  struct cut_case {
    const char* name;
    std::size_t confirmed;  // pages the printer confirmed before the cut
    int printed;            // pagesPrinted after it
    int taken;              // pagesTaken after it: pages that may be out
    pdv::print::failure_cause cause;
  };
  using pdv::print::failure_cause;
  // Out of paper, the printer is still talking: all it printed it confirmed. A printer that went
  // quiet or whose connection ended may have lost the confirmation of a page it printed.
  const cut_case cases[] = {
      {"no confirmation", 0, 0, 5, failure_cause::stalled},
      {"3 confirmed, then the connection reset", 3, 3, 5, failure_cause::connection_reset},
      {"3 confirmed, then none for the stall bound", 3, 3, 5, failure_cause::unconfirmed},
      {"3 confirmed, then the paper ran out", 3, 3, 3, failure_cause::paper_ran_out}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    sales_ledger ledger(dir.path());
    ASSERT_TRUE(ledger.record("caixa", paid_sale("k-41", 41, 1000)));
    json failed;
    {
      print_ledger print(ledger, {"caixa", "k-41", false}, 20ms);
      print.sending(20, 1);
      const auto started = entry_of(ledger, "k-41");
      EXPECT_EQ(started["printState"], "printing") << "written before the first byte";
      EXPECT_EQ(started["pagesTotal"], 20);
      EXPECT_TRUE(started["printStartedAt"].is_number());
      for (std::size_t page = 1; page <= 5; ++page) print.pages_taken(page);
      if (c.confirmed > 0) print.pages_printed(c.confirmed);
      // A kill now would leave the counts as they were.
      EXPECT_TRUE(eventually([&] {
        const json now = entry_of(ledger, "k-41");
        return now["pagesTaken"] == 5 && now["pagesPrinted"] == c.confirmed;
      }));
      print.failed(c.cause);
      failed = print.finished("A impressora parou de receber os dados por 10 segundos.");
    }
    EXPECT_EQ(failed["ledgerError"], nullptr);
    EXPECT_EQ(failed["entry"], entry_of(ledger, "k-41")) << "the answer is the stored entry";
    EXPECT_EQ(failed["entry"]["printState"], "failed");
    EXPECT_EQ(failed["entry"]["pagesPrinted"], c.printed);
    EXPECT_EQ(failed["entry"]["pagesTaken"], c.taken);
    EXPECT_FALSE(failed["entry"].contains("printedAt"));
  }
}

TEST(print_ledger, the_retry_from_a_page_counts_the_pages_before_it_as_out) {
  temp_dir dir;
  sales_ledger ledger(dir.path());
  auto cut = paid_sale("k-41", 41, 1000);
  cut.update(
      {{"printState", "failed"}, {"pagesTaken", 9}, {"pagesPrinted", 0}, {"pagesTotal", 20}});
  ASSERT_TRUE(ledger.record("caixa", cut));
  // The operator saw 5 pages out and starts at page 6.
  print_ledger retry(ledger, {"caixa", "k-41", false}, 20ms);
  retry.sending(20, 6);
  EXPECT_EQ(entry_of(ledger, "k-41")["pagesTaken"], 5);
  EXPECT_EQ(entry_of(ledger, "k-41")["pagesPrinted"], 5);
  retry.pages_taken(20);
  const json printed = retry.finished("OK")["entry"];
  EXPECT_EQ(printed["printState"], "printed");
  EXPECT_EQ(printed["pagesTaken"], 20);
  EXPECT_EQ(printed["pagesPrinted"], 20);
  EXPECT_TRUE(printed["printedAt"].is_number());
  EXPECT_TRUE(ledger.open_sales("caixa").value().empty());
}

TEST(print_ledger, a_failure_before_any_byte_changes_nothing) {
  temp_dir dir;
  sales_ledger ledger(dir.path());
  json before = paid_sale("k-41", 41, 1000);
  before["printState"] = "failed";
  before["pagesTaken"] = 5;
  ASSERT_TRUE(ledger.record("caixa", before));
  const json stored = entry_of(ledger, "k-41");
  const json answer =
      print_ledger(ledger, {"caixa", "k-41", false}).finished("Impressora não encontrada.");
  EXPECT_EQ(answer["entry"], stored);
  EXPECT_EQ(entry_of(ledger, "k-41"), stored);
}

TEST(print_ledger, a_reprint_counts_once_and_leaves_the_first_print_alone) {
  temp_dir dir;
  sales_ledger ledger(dir.path());
  auto sale = paid_sale("k-41", 41, 1000);
  sale["printedAt"] = 1000;
  ASSERT_TRUE(ledger.record("caixa", sale));
  {
    print_ledger print(ledger, {"caixa", "k-41", true});
    print.sending(3, 1);
    print.pages_taken(1);
    print.finished("Tampa aberta.");
  }
  EXPECT_FALSE(entry_of(ledger, "k-41").contains("reprints"));
  EXPECT_FALSE(entry_of(ledger, "k-41").contains("printState"));
  {
    print_ledger print(ledger, {"caixa", "k-41", true});
    print.sending(3, 1);
    print.finished("OK");
  }
  const auto entry = entry_of(ledger, "k-41");
  EXPECT_EQ(entry["reprints"], 1);
  EXPECT_TRUE(entry["lastReprintAt"].is_number());
  EXPECT_EQ(entry["printedAt"], 1000);

  // A whole reprint of a cut print leaves nothing missing.
  auto cut = paid_sale("k-42", 42, 2000);
  cut["printState"] = "failed";
  cut["pagesTaken"] = 2;
  ASSERT_TRUE(ledger.record("caixa", cut));
  print_ledger(ledger, {"caixa", "k-42", true}).finished("OK");
  EXPECT_TRUE(entry_of(ledger, "k-42")["printedAt"].is_number());
  EXPECT_EQ(entry_of(ledger, "k-42")["printState"], "printed");
}

TEST(print_ledger, a_sale_missing_from_the_ledger_is_not_added) {
  temp_dir dir;
  sales_ledger ledger(dir.path());
  print_ledger print(ledger, {"caixa", "k-99", false});
  print.sending(2, 1);
  const json answer = print.finished("OK");
  EXPECT_EQ(answer["answer"], "OK");
  EXPECT_EQ(answer["entry"], nullptr);
  EXPECT_EQ(answer["ledgerError"], "the sale is not in the ledger");
  EXPECT_TRUE(ledger.day("caixa", 0, INT64_MAX).value()["entries"].empty());
}

}  // namespace

// `print` through the real dispatch to a local printer: a sale's job records its print in the
// ledger and answers the outcome with the stored entry; the job is the page's object or its text.
#include <gtest/gtest.h>

#include "app/call_and_wait.h"
#include "app/headless_windows.h"
#include "app/host.h"
#include "job_fixtures.h"
#include "ledger_fixtures.h"
#include "local_printer.h"
#include "small_disk.h"
#include "temp_dir.h"

using pdv::json;
namespace testing_print = pdv::print::testing;

namespace {

TEST(print_command, a_sales_print_is_recorded_and_answered_with_its_entry) {
  temp_dir dir;
  pdv::app::headless_windows windows;
  pdv::app::host host(dir.path(), windows);
  const auto call = [&host](const char* name, const json& args) {
    return pdv::app::call_and_wait(host.commands(), name, args);
  };
  testing_print::local_printer printer("127.0.35.1");
  const json order = testing_print::voucher_order(
      {testing_print::complete_voucher("VC-1"), testing_print::complete_voucher("VC-2")});
  const json job{{"printer", testing_print::network_printer(printer.address())},
                 {"job", {{"action", "printVoucher"}, {"payload", order}}}};
  struct payload_case {
    const char* form;
    std::string key;
    json payload;
  };
  json with_ledger = job;
  with_ledger["ledger"] = {{"account", "caixa"}, {"key", "k-1"}};
  json as_text = job;
  as_text["ledger"] = {{"account", "caixa"}, {"key", "k-2"}};
  const payload_case cases[] = {{"object", "k-1", with_ledger},
                                {"its JSON text", "k-2", json(as_text.dump())}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    ASSERT_TRUE(
        call("ledger_record",
             {{"account", "caixa"}, {"entry", paid_sale(c.key, c.key == "k-1" ? 41 : 42, 1000)}}));
    const auto answer = call("print", {{"payload", c.payload}});
    ASSERT_TRUE(answer) << answer.error_text();
    EXPECT_EQ(answer.value()["answer"], "OK");
    EXPECT_EQ(answer.value()["ledgerError"], nullptr);
    const json entry = answer.value()["entry"];
    EXPECT_EQ(entry["printState"], "printed");
    EXPECT_EQ(entry["pagesTaken"], 2);
    EXPECT_EQ(entry["pagesTotal"], 2);
    EXPECT_TRUE(entry["printedAt"].is_number());
    EXPECT_EQ(call("ledger_entry", {{"account", "caixa"}, {"key", c.key}}).value(), entry);
  }
  // Without a reference the answer is the text, as for the test page.
  EXPECT_EQ(call("print", {{"payload", job}}).value(), "OK");
  EXPECT_EQ(printer.received().size(), 3u);
  EXPECT_TRUE(call("ledger_open", {{"account", "caixa"}}).value().empty());
}

}  // namespace

namespace {

// The same through the whole path with a disk that fills between the registration and the print:
// the pages print, the answer tells the write that failed and shows the sale printed, and once
// space is back the ledger on disk says so; the sale is never offered for print again.
TEST(print_command, the_disk_fills_between_the_registration_and_the_print) {
  temp_dir dir;
  small_disk disk(dir.path() / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const auto data_dir = dir.path() / "disk" / "data";
  pdv::app::headless_windows windows;
  pdv::app::host host(data_dir, windows);
  const auto call = [&host](const char* name, const json& args) {
    return pdv::app::call_and_wait(host.commands(), name, args);
  };
  testing_print::local_printer printer("127.0.35.2");
  ASSERT_TRUE(call("ledger_record", {{"account", "caixa"}, {"entry", paid_sale("k-1", 41, 1000)}}));
  disk.fill();
  EXPECT_FALSE(call("ledger_status", {{"account", "caixa"}}).value()["writable"]);
  EXPECT_FALSE(call("ledger_record", {{"account", "caixa"}, {"entry", paid_sale("k-2", 42, 2000)}}))
      << "no new registration without its row on disk";

  const json job{{"printer", testing_print::network_printer(printer.address())},
                 {"job",
                  {{"action", "printVoucher"},
                   {"payload", testing_print::voucher_order({testing_print::complete_voucher()})}}},
                 {"ledger", {{"account", "caixa"}, {"key", "k-1"}}}};
  const auto answer = call("print", {{"payload", job}});
  ASSERT_TRUE(answer) << answer.error_text();
  EXPECT_EQ(answer.value()["answer"], "OK");
  EXPECT_TRUE(answer.value()["ledgerError"].is_string()) << answer.value();
  EXPECT_EQ(answer.value()["entry"]["printState"], "printed");
  EXPECT_TRUE(call("ledger_open", {{"account", "caixa"}}).value().empty());
  EXPECT_EQ(printer.received().size(), 1u);
  {
    pdv::store::sales_ledger on_disk(data_dir);
    EXPECT_FALSE(on_disk.entry("caixa", "k-1").value().contains("printedAt")) << "not yet";
  }

  disk.free_space();
  EXPECT_TRUE(eventually([&] {
    pdv::store::sales_ledger on_disk(data_dir);
    return on_disk.entry("caixa", "k-1").value().contains("printedAt");
  }));
  EXPECT_TRUE(call("ledger_status", {{"account", "caixa"}}).value()["writable"]);
  pdv::store::sales_ledger after(data_dir);
  EXPECT_TRUE(after.open_sales("caixa").value().empty());
  EXPECT_EQ(after.entry("caixa", "k-1").value()["pagesTaken"], 1);
}

}  // namespace

// A sale's print through the real dispatch to the virtual printer whose power goes mid-job, over
// the network and over USB: the ledger row counts as printed only the pages known to be out (a
// confirming printer's confirmed pages; none of this job's for one that does not confirm), keeps
// what the printer took as pages that may be out, and the sale is offered again from there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/call_and_wait.h"
#include "app/headless_windows.h"
#include "app/host.h"
#include "job_fixtures.h"
#include "ledger_fixtures.h"
#include "power_loss_printer.h"
#include "print/answer_text.h"
#include "temp_dir.h"
#include "virtual_printer_process.h"

using pdv::json;
namespace testing_print = pdv::print::testing;

namespace {

std::size_t pages_out(const std::filesystem::path& dir) {
  std::size_t count = 0;
  std::ifstream log(dir / "pages.jsonl");
  for (std::string line; std::getline(log, line);)
    if (json::parse(line).value("images", 0) > 0) ++count;
  return count;
}

TEST(power_loss_print, the_pages_lost_with_the_printers_buffer_are_offered_again) {
  int host_number = 1;
  for (const auto& c : testing_print::power_cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    const std::string address = "127.0.36." + std::to_string(host_number++);
    const auto setup = testing_print::power_loss_setup_for(c, dir.path(), address);
    const auto pages_dir = dir.path() / "pages";
    testing_print::virtual_printer_process printer(VIRTUAL_PRINTER_PATH, address, pages_dir,
                                                   setup.printer_options);

    pdv::app::headless_windows windows;
    pdv::app::host host(dir.path() / "data", windows);
    const auto call = [&host](const char* name, const json& args) {
      return pdv::app::call_and_wait(host.commands(), name, args);
    };
    ASSERT_TRUE(
        call("ledger_record", {{"account", "caixa"}, {"entry", paid_sale("k-1", 41, 1000)}}));
    const json& printer_json = setup.printer;
    std::vector<decltype(testing_print::complete_voucher())> vouchers;
    for (int k = 1; k <= 8; ++k)
      vouchers.push_back(testing_print::complete_voucher("PDV-L" + std::to_string(k)));
    json job{
        {"printer", printer_json},
        {"job", {{"action", "printVoucher"}, {"payload", testing_print::voucher_order(vouchers)}}},
        {"ledger", {{"account", "caixa"}, {"key", "k-1"}}}};

    // The power goes once the second page is on paper.
    std::thread cut([&] {
      while (printer.read_line().find("page 2:") == std::string::npos) {
      }
      testing_print::control(address, "power-loss");
    });
    const auto failed = call("print", {{"payload", job}});
    cut.join();
    ASSERT_TRUE(failed) << failed.error_text();
    const std::size_t out = pages_out(pages_dir);
    EXPECT_NE(failed.value()["answer"], "OK");
    // A network printer's reset is told at once, not after the stall bound.
    if (!c.usb) EXPECT_EQ(failed.value()["answer"], pdv::print::reset_text);
    const json entry = failed.value()["entry"];
    EXPECT_EQ(entry["printState"], "failed");
    EXPECT_FALSE(entry.contains("printedAt")) << "never told as printed";
    const std::size_t printed = entry.value("pagesPrinted", 99);
    const std::size_t taken = entry.value("pagesTaken", 0);
    EXPECT_LE(printed, out) << "a page lost with the power counted as printed";
    if (c.confirms) {
      EXPECT_GE(printed + 1, out) << "a confirmed page is offered again";
    } else {
      EXPECT_EQ(printed, 0u) << "none of the job's pages is known out";
    }
    // A page may have come out with its confirmation lost as the connection ended: every page
    // taken beyond the confirmed ones is the operator's to judge.
    EXPECT_GE(taken, out) << "the pages it took may be out: the operator is asked";
    EXPECT_EQ(call("ledger_open", {{"account", "caixa"}}).value().size(), 1u)
        << "the sale is offered for print again";

    // Power back (a device comes back as a new one): the print goes on from the first page not
    // known to be out, and the row ends printed whole.
    while (c.usb && printer.read_line().find("device ") != 0) {
    }
    job["firstPage"] = printed + 1;
    const auto resumed = call("print", {{"payload", job}});
    ASSERT_TRUE(resumed) << resumed.error_text();
    EXPECT_EQ(resumed.value()["answer"], "OK");
    EXPECT_EQ(resumed.value()["entry"]["pagesPrinted"], 8);
    EXPECT_TRUE(resumed.value()["entry"]["printedAt"].is_number());
    // A printer that does not confirm is answered once it took the job: the last pages may
    // still be in its buffer.
    EXPECT_TRUE(eventually([&] { return pages_out(pages_dir) >= out + 8 - printed; }));
    ASSERT_EQ(printer.stop(), 0);
    EXPECT_EQ(pages_out(pages_dir), out + 8 - printed) << "every page from there printed once";
    ::unsetenv("PDV_DEV_ROOT");
    ::unsetenv("PDV_SYSFS_ROOT");
  }
}

}  // namespace

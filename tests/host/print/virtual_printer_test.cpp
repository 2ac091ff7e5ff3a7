// The engine printing into the virtual printer over loopback; pages read back from its folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "job_fixtures.h"
#include "power_loss_printer.h"
#include "print/answer_text.h"
#include "print/print_service.h"
#include "print/transport/tcp_printer_connection.h"
#include "test_support.h"
#include "virtual_printer_process.h"

namespace pdv::print::testing {
namespace {

using namespace std::chrono_literals;

// Parses one JSON object per line. A log that can't be opened yields no pages, so callers check
// the count or the contents.
std::vector<json> read_page_log(const std::filesystem::path& dir) {
  std::vector<json> pages;
  std::ifstream log(dir / "pages.jsonl");
  for (std::string line; std::getline(log, line);) pages.push_back(json::parse(line));
  return pages;
}

// Runs zbarimg through the shell, with the path in single quotes, and trims the newlines it prints
// after the code. If nothing can be decoded the result is empty, and the caller's comparison
// fails.
std::string decode_qr(const std::filesystem::path& png) {
  std::string command = "zbarimg --quiet --raw '" + png.string() + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char chunk[256];
  while (std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, got);
  ::pclose(pipe);
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

TEST(virtual_printer, printed_tickets_arrive_at_their_size_with_a_readable_qr_code) {
  scratch_dir out;
  const std::string host = "127.0.23.1";
  virtual_printer_process printer(VIRTUAL_PRINTER_PATH, host, out.path());
  ASSERT_EQ(printer.first_line(), "listening on " + host + ":9100 (control on port 9101)\n");

  struct sized_case {
    int paper_width;
    const char* code;
    std::string raster;  // GS v 0 as the printer logs it: bytes a row x rows
  };
  const sized_case cases[] = {{58, "PDV-58-0001", "GS v 0 0 40x512"},   // 313 dots
                              {80, "PDV-80-0002", "GS v 0 0 35x512"}};  // 274 dots
  for (const auto& c : cases) {
    ASSERT_EQ(print(print_payload(network_printer(host, c.paper_width), "printTicket",
                                  ticket_order({complete_ticket(c.code)}))),
              "OK");
    EXPECT_NE(printer.read_line().find("page"), std::string::npos);
  }
  ASSERT_EQ(printer.stop(), 0);

  auto pages = read_page_log(out.path());
  ASSERT_EQ(pages.size(), 2u);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const json& commands = pages[i]["commands"];
    EXPECT_NE(std::find(commands.begin(), commands.end(), cases[i].raster), commands.end())
        << pages[i].dump();
    EXPECT_EQ(pages[i]["height"], 512);
    EXPECT_EQ(decode_qr(out.path() / pages[i]["file"].get<std::string>()), cases[i].code);
  }
}

TEST(virtual_printer, paper_that_ends_mid_job_holds_it_and_the_resume_prints_each_page_once) {
  scratch_dir out;
  const std::string host = "127.0.23.3";
  virtual_printer_process printer(VIRTUAL_PRINTER_PATH, host, out.path(),
                                  {"--paper-out-after", "2", "--paper-end", "hold"});
  std::vector<json> vouchers;
  for (int k = 1; k <= 6; ++k) vouchers.push_back(complete_voucher("PDV-P" + std::to_string(k)));
  json job =
      json::parse(print_payload(network_printer(host), "printVoucher", voucher_order(vouchers)));

  ::setenv("PDV_PRINTER_STALL_MS", "600", 1);
  std::size_t taken = 0;
  print_hooks hooks;
  hooks.pages_taken = [&](std::size_t count) { taken = count; };
  print_service service;
  const std::string answer = service.print(job.dump(), {}, hooks);
  ::unsetenv("PDV_PRINTER_STALL_MS");
  EXPECT_EQ(answer, stalled_text(600ms));
  // Stopped at its paper's end, it holds less than a page more than it printed.
  EXPECT_EQ(taken, 2u);
  EXPECT_EQ(read_page_log(out.path()).size(), 2u);

  // Paper back in: what the printer kept comes out, and nothing the terminal gave up on.
  ASSERT_EQ(control(host, "state ready"), "ok\n");
  job["firstPage"] = taken + 1;
  EXPECT_EQ(print(job.dump()), "OK");
  ASSERT_EQ(printer.stop(), 0);

  std::vector<std::string> codes;
  for (const auto& page : read_page_log(out.path()))
    if (page["images"].get<int>() > 0)
      codes.push_back(decode_qr(out.path() / page["file"].get<std::string>()));
  std::vector<std::string> expected;
  for (int k = 1; k <= 6; ++k) expected.push_back("PDV-P" + std::to_string(k));
  EXPECT_EQ(codes, expected) << "every voucher once, in order";
}

// A printer that loses its power loses what its input had taken and not printed. Pages taken are
// not counted as printed: the print goes on from the first page not known to be out (the one
// after the last the printer confirmed, where its model confirms), and no page is missing.
TEST(virtual_printer, a_power_loss_loses_the_pages_taken_and_they_are_offered_again) {
  int host_number = 10;
  for (const auto& c : power_cases) {
    SCOPED_TRACE(c.name);
    scratch_dir out;
    const std::string host = "127.0.23." + std::to_string(host_number++);
    const auto setup = power_loss_setup_for(c, out.path(), host);
    virtual_printer_process printer(VIRTUAL_PRINTER_PATH, host, out.path() / "pages",
                                    setup.printer_options);

    const json& descriptor = setup.printer;
    std::vector<json> vouchers;
    for (int k = 1; k <= 8; ++k) vouchers.push_back(complete_voucher("PDV-W" + std::to_string(k)));
    json job = json::parse(print_payload(descriptor, "printVoucher", voucher_order(vouchers)));

    std::atomic<std::size_t> taken = 0, printed = 0;
    print_hooks hooks;
    hooks.pages_taken = [&](std::size_t count) { taken = count; };
    hooks.pages_printed = [&](std::size_t count) { printed = count; };
    // The power goes once the second page is out.
    std::thread cut([&] {
      while (printer.read_line().find("page 2:") == std::string::npos) {
      }
      control(host, "power-loss");
    });
    print_service service;
    const std::string answer = service.print(job.dump(), {}, hooks);
    cut.join();
    const std::size_t out_before = read_page_log(out.path() / "pages").size();
    EXPECT_NE(answer, "OK");
    // Pages taken (its input acknowledged them) run ahead of the paper; they never count.
    EXPECT_GE(taken.load(), printed.load());
    EXPECT_LE(printed.load(), out_before) << "a page lost with the power counted as printed";
    if (c.confirms)
      EXPECT_GE(printed.load() + 1, out_before) << "a confirmed page is not offered again";
    else
      EXPECT_EQ(printed.load(), 0u);

    // The power is back (a device comes back as a new one): the print goes on from the first
    // page not known to be out.
    while (c.usb && printer.read_line().find("device ") != 0) {
    }
    job["firstPage"] = printed.load() + 1;
    EXPECT_EQ(service.print(job.dump()), "OK");
    ASSERT_EQ(printer.stop(), 0);
    EXPECT_EQ(read_page_log(out.path() / "pages").size(), out_before + 8 - printed.load())
        << "every page from there printed once";
    ::unsetenv("PDV_DEV_ROOT");
    ::unsetenv("PDV_SYSFS_ROOT");
  }
}

// A printer set up as a confirming model that never confirms (a clone) still prints: once it
// confirmed nothing for a few seconds, the status request after the job decides.
TEST(virtual_printer, a_confirming_model_that_never_confirms_still_prints) {
  scratch_dir out;
  const std::string host = "127.0.23.20";
  virtual_printer_process printer(VIRTUAL_PRINTER_PATH, host, out.path(), {"--no-confirms"});
  json descriptor = network_printer(host);
  descriptor["model"] = "TM-T20X";
  std::size_t printed = 0;
  print_hooks hooks;
  hooks.pages_printed = [&](std::size_t count) { printed = count; };
  print_service service;
  EXPECT_EQ(service.print(print_payload(descriptor, "printVoucher",
                                        voucher_order({complete_voucher("PDV-C1")})),
                          {}, hooks),
            "OK");
  EXPECT_EQ(printed, 1u);
  ASSERT_EQ(printer.stop(), 0);
  EXPECT_EQ(read_page_log(out.path()).size(), 1u);
}

TEST(virtual_printer, survives_bad_and_truncated_input) {
  scratch_dir out;
  const std::string host = "127.0.23.2";
  virtual_printer_process printer(VIRTUAL_PRINTER_PATH, host, out.path());
  {
    auto connection = tcp_printer_connection::open(host);
    ASSERT_TRUE(connection.ok());
    // An unknown command, a stray control byte, then a picture header promising more than sent.
    std::vector<std::uint8_t> junk = {0x1B, 0x7A, 0x01, 'h',  'i',  0x1D, 0x76,
                                      0x30, 0x00, 0x02, 0x00, 0x10, 0x00, 0xFF};
    ASSERT_TRUE(connection->write_all(junk).ok());
  }
  EXPECT_NE(printer.read_line().find("not cut"), std::string::npos);
  // Still serving: a real test page prints after the junk.
  ASSERT_EQ(print_test(test_payload(network_printer(host), "depois")), "OK");
  EXPECT_NE(printer.read_line().find("depois"), std::string::npos);
  ASSERT_EQ(printer.stop(), 0);

  auto pages = read_page_log(out.path());
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0]["text"], "hi");
  EXPECT_EQ(pages[0]["problems"].size(), 3u) << pages[0].dump();
  EXPECT_EQ(pages[1]["text"], "depois");
}

TEST(virtual_printer, tells_each_drawer_pulse_even_when_the_page_after_it_is_lost) {
  scratch_dir out;
  const std::string host = "127.0.23.4";
  // No paper for the first page: it is lost, and the pulse before it with it from the page log.
  virtual_printer_process printer(VIRTUAL_PRINTER_PATH, host, out.path(),
                                  {"--paper-out-after", "0", "--paper-end", "drop"});
  {
    auto connection = tcp_printer_connection::open(host);
    ASSERT_TRUE(connection.ok());
    // ESC p 0 25 250 (the drawer pulse), a line of text, a full cut.
    std::vector<std::uint8_t> bytes = {0x1B, 0x70, 0x00, 0x19, 0xFA, 'o',
                                       'i',  '\n', 0x1D, 0x56, 0x00};
    ASSERT_TRUE(connection->write_all(bytes).ok());
  }
  ASSERT_EQ(control(host, "state ready"), "ok\n");
  {
    auto connection = tcp_printer_connection::open(host);
    ASSERT_TRUE(connection.ok());
    std::vector<std::uint8_t> pulse = {0x1B, 0x70, 0x00, 0x19, 0xFA};
    ASSERT_TRUE(connection->write_all(pulse).ok());
  }
  // Stopping waits for nothing: give the printer its bytes first.
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(printer.stop(), 0);

  std::ifstream log(out.path() / "drawer.log");
  std::vector<std::string> pulses;
  for (std::string line; std::getline(log, line);) pulses.push_back(line);
  EXPECT_EQ(pulses, (std::vector<std::string>{"ESC p 0 25 250", "ESC p 0 25 250"}));
}

}  // namespace
}  // namespace pdv::print::testing

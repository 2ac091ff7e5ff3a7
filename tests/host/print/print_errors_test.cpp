// Failed jobs: the answer text, nothing sent to the printer, no page file left behind.
#include <gtest/gtest.h>
#include <poll.h>

#include <functional>
#include <string>

#include "job_fixtures.h"
#include "local_printer.h"
#include "print/answer_text.h"
#include "print/layout/ticket_layout.h"
#include "print/print_error.h"
#include "print/print_service.h"
#include "print/delivery/page_sending.h"
#include "print/transport/tcp_printer_connection.h"
#include "print/transport/usb_device.h"
#include "test_support.h"

namespace pdv::print::testing {
namespace {

const std::string nobody_listening = "127.0.22.2";
// Expected for connectionType 1, whatever else is wrong with the printer.
const std::string refusal = "O MacOS só tem suporte a impressora térmica com conexão de rede";

// One failing job and the exact answer it must give. run gets the address of the listening
// printer; cases meant to fail earlier, or elsewhere, ignore it.
struct error_case {
  const char* name;
  // Runs the job against a printer listening at the given address.
  std::function<std::string(const std::string&)> run;
  std::string expected;
  int octet = 0;
};

// The ticket under test comes second, after a good one. A job that sent pages as it rendered them
// would already have printed the first by the time the error appears.
std::string ticket_job(const json& ticket, const std::string& address) {
  return print_payload(network_printer(address), "printTicket",
                       ticket_order({complete_ticket(), ticket}));
}

// A valid job except for one member of its printer object, so the answer can only come from that
// member.
std::string with_printer_member(const std::string& address, const std::string& key,
                                const json& value) {
  json printer = network_printer(address);
  printer[key] = value;
  return print_payload(printer, "printTicket", ticket_order({complete_ticket()}));
}

// Goes through the parsed document because test_payload gives finished text; the key is removed
// from its job object.
std::string test_job_without(const std::string& address, const std::string& key) {
  json document = json::parse(test_payload(network_printer(address), "Teste"));
  document["job"].erase(key);
  return document.dump();
}

// The pointer reaches nested members too: "/tipoingresso/tipo" replaces the type inside the ticket
// and leaves its siblings alone.
json ticket_with(const std::string& pointer, const json& value) {
  json ticket = complete_ticket();
  ticket[json::json_pointer(pointer)] = value;
  return ticket;
}

class print_errors_test : public ::testing::TestWithParam<error_case> {};

// The printer listens before the job runs, so any contact is recorded. received() also lists
// connections that brought no bytes, so an empty list means the job never even connected to it.
TEST_P(print_errors_test, answers_the_error_and_sends_nothing) {
  private_tmpdir tmp;
  // One address per case: ctest may run the cases side by side.
  const std::string address = "127.0.22." + std::to_string(10 + GetParam().octet);
  local_printer printer(address);
  EXPECT_EQ(GetParam().run(address), GetParam().expected);
  EXPECT_TRUE(printer.received().empty()) << "the printer was contacted";
  EXPECT_TRUE(tmp.dir().entries().empty()) << "a page file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    cases, print_errors_test,
    ::testing::Values(
        error_case{"unknown_connection_type",
                   [](const std::string&) {
                     json other = network_printer("USB");
                     other["connectionType"] = 2;
                     other["connectionParams"] = 0;
                     return print(
                         print_payload(other, "printTicket", ticket_order({complete_ticket()})));
                   },
                   refusal, 1},
        error_case{"unknown_connection_test_page_without_paper_width",
                   [](const std::string&) {
                     json other = network_printer("USB");
                     other["connectionType"] = 2;
                     other.erase("paperWidth");
                     return print_test(test_payload(other, "Teste"));
                   },
                   refusal, 2},
        // Only a USB printer's device file is ever opened as a printer.
        error_case{"usb_printer_outside_the_device_folder",
                   [](const std::string&) {
                     json usb = network_printer("/etc/passwd");
                     usb["connectionType"] = 1;
                     usb["connectionParams"] = 0;
                     return print(
                         print_payload(usb, "printTicket", ticket_order({complete_ticket()})));
                   },
                   not_usb_printer_text("/etc/passwd"), 18},
        error_case{"array_payload", [](const std::string&) { return print("[]"); },
                   missing_value_text, 15},
        error_case{"bad_json", [](const std::string&) { return print("{\"printer\":"); },
                   "Unknown error", 16},
        error_case{"bad_json_test_page", [](const std::string&) { return print_test("not json"); },
                   "Unknown error", 17},
        error_case{"refused_connection",
                   [](const std::string&) {
                     return print(ticket_job(complete_ticket(), nobody_listening));
                   },
                   // Names the address and what to check, instead of "Unknown error".
                   refused_text(nobody_listening), 3},
        error_case{"non_string_ticket_type",
                   [](const std::string& at) {
                     return print(ticket_job(ticket_with("/tipoingresso/tipo", 5), at));
                   },
                   missing_value_text, 4},
        error_case{
            "non_string_code",
            [](const std::string& at) { return print(ticket_job(ticket_with("/codigo", 42), at)); },
            missing_value_text, 5},
        error_case{"rejected_price",
                   [](const std::string& at) {
                     return print(ticket_job(ticket_with("/valor", "12,34"), at));
                   },
                   "Unknown error", 6},
        error_case{"missing_price",
                   [](const std::string& at) {
                     json ticket = complete_ticket();
                     ticket.erase("valor");
                     return print(ticket_job(ticket, at));
                   },
                   "Unknown error", 7},
        error_case{"qr_content_too_long",
                   [](const std::string& at) {
                     return print(ticket_job(ticket_with("/codigo", std::string(3000, 'x')), at));
                   },
                   "Unknown error", 8},
        error_case{"string_voucher_value",
                   [](const std::string& at) {
                     json voucher = complete_voucher();
                     voucher["valor"] = "10";
                     return print(print_payload(network_printer(at), "printVoucher",
                                                voucher_order({complete_voucher(), voucher})));
                   },
                   missing_value_text, 9},
        error_case{"string_event_kind",
                   [](const std::string& at) {
                     json voucher = complete_voucher();
                     voucher["evento"]["tipo"] = "7";
                     return print(print_payload(network_printer(at), "printVoucher",
                                                voucher_order({voucher})));
                   },
                   missing_value_text, 10},
        error_case{"float_paper_width",
                   [](const std::string& at) {
                     return print(with_printer_member(at, "paperWidth", 58.0));
                   },
                   missing_value_text, 11},
        error_case{"string_paper_width",
                   [](const std::string& at) {
                     return print(with_printer_member(at, "paperWidth", "58"));
                   },
                   missing_value_text, 12},
        error_case{"ticket_list_not_array",
                   [](const std::string& at) {
                     return print(print_payload(network_printer(at), "printTicket",
                                                json{{"ticketList", json::object()}}));
                   },
                   missing_value_text, 13},
        error_case{"test_page_without_text",
                   [](const std::string& at) { return print_test(test_job_without(at, "text")); },
                   missing_value_text, 14}),
    [](const auto& info) { return std::string(info.param.name); });

// Waits until the peer's reset has reached the socket, so the next write must fail.
void wait_for_reset(int fd) {
  // A reset is reported as an error or hang-up condition even though only POLLIN is asked for.
  // Five seconds is the limit, not a fixed delay; poll returns as soon as the reset arrives.
  pollfd watched{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&watched, 1, 5000), 1);
}

// The order matters: connect, let the printer accept and reset, wait for the reset to arrive, then
// send. Sending sooner could let the first write land in the socket buffer and succeed.
TEST(print_errors, a_failed_write_is_not_reported_as_printed) {
  private_tmpdir tmp;
  local_printer printer("127.0.22.3", /*reset_on_accept=*/true);
  auto connection = tcp_printer_connection::open(printer.address());
  ASSERT_TRUE(connection.ok());
  // Called for its effect: it returns once the queued connection has been accepted and reset. The
  // client can still be open here, because the printer does not wait for it to close.
  printer.received();
  wait_for_reset(connection->native_handle());

  auto pages = render_tickets(ticket_order({complete_ticket()}).dump(), 80);
  ASSERT_TRUE(pages.ok());
  auto sent = send_pages(*connection, std::move(*pages));
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(answer_text(sent.error()), reset_text);
  EXPECT_TRUE(tmp.dir().entries().empty());
}

// The bad page sits between two good ones. Nothing at all may reach the printer, not even the
// first page or a status request, so every page has to be read before sending begins.
TEST(print_errors, a_page_that_cannot_be_read_back_sends_nothing) {
  private_tmpdir tmp;
  local_printer printer("127.0.22.4");
  {
    // Opened in an inner scope so that it closes before printer.received(), which waits for the
    // connection to end.
    auto connection = tcp_printer_connection::open(printer.address());
    ASSERT_TRUE(connection.ok());
    auto pages = render_tickets(ticket_order({complete_ticket(), complete_ticket()}).dump(), 58);
    ASSERT_TRUE(pages.ok());
    auto broken = page_file::create();
    ASSERT_TRUE(broken.ok());
    ASSERT_TRUE(broken->write("not a png", 9).ok());
    pages->insert(pages->begin() + 1, std::move(*broken));
    auto sent = send_pages(*connection, std::move(*pages));
    ASSERT_FALSE(sent.ok());
    EXPECT_EQ(answer_text(sent.error()), unreadable_page_text);
  }
  auto connections = printer.received();
  ASSERT_EQ(connections.size(), 1u);
  // The connection itself was made, unlike in the table above, but it carried no bytes.
  EXPECT_TRUE(connections[0].empty());
  EXPECT_TRUE(tmp.dir().entries().empty());
}

}  // namespace
}  // namespace pdv::print::testing

// Failed jobs: the answer text, nothing sent to the printer, no page file left behind.
#include <gtest/gtest.h>
#include <poll.h>

#include <functional>
#include <string>

#include "job_fixtures.h"
#include "local_printer.h"
#include "print/answer_text.h"
#include "print/page_sending.h"
#include "print/print_error.h"
#include "print/print_service.h"
#include "print/ticket_layout.h"
#include "test_support.h"

namespace pdv::print::testing {
namespace {

const std::string listening = "127.0.22.1";
const std::string nobody_listening = "127.0.22.2";
const std::string refusal = "O MacOS só tem suporte a impressora térmica com conexão de rede";

struct error_case {
  const char* name;
  std::function<std::string()> run;
  std::string expected;
};

std::string ticket_job(const json& ticket, const std::string& address = listening) {
  return print_payload(network_printer(address), "printTicket",
                       ticket_order({complete_ticket(), ticket}));
}

std::string with_printer_member(const std::string& key, const json& value) {
  json printer = network_printer(listening);
  printer[key] = value;
  return print_payload(printer, "printTicket", ticket_order({complete_ticket()}));
}

std::string test_job_without(const std::string& key) {
  json document = json::parse(test_payload(network_printer(listening), "Teste"));
  document["job"].erase(key);
  return document.dump();
}

json ticket_with(const std::string& pointer, const json& value) {
  json ticket = complete_ticket();
  ticket[json::json_pointer(pointer)] = value;
  return ticket;
}

class print_errors_test : public ::testing::TestWithParam<error_case> {};

TEST_P(print_errors_test, answers_the_error_and_sends_nothing) {
  private_tmpdir tmp;
  local_printer printer(listening);
  EXPECT_EQ(GetParam().run(), GetParam().expected);
  EXPECT_TRUE(printer.received().empty()) << "the printer was contacted";
  EXPECT_TRUE(tmp.dir().entries().empty()) << "a page file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    cases, print_errors_test,
    ::testing::Values(
        error_case{"usb_printer",
                   [] {
                     json usb = network_printer("USB");
                     usb["connectionType"] = 1;
                     usb["connectionParams"] = 0;
                     return print(
                         print_payload(usb, "printTicket", ticket_order({complete_ticket()})));
                   },
                   refusal},
        error_case{"usb_test_page_without_paper_width",
                   [] {
                     json usb = network_printer("USB");
                     usb["connectionType"] = 1;
                     usb.erase("paperWidth");
                     return print_test(test_payload(usb, "Teste"));
                   },
                   refusal},
        error_case{"array_payload", [] { return print("[]"); }, missing_value_text},
        error_case{"bad_json", [] { return print("{\"printer\":"); }, "Unknown error"},
        error_case{"bad_json_test_page", [] { return print_test("not json"); }, "Unknown error"},
        error_case{"refused_connection",
                   [] { return print(ticket_job(complete_ticket(), nobody_listening)); },
                   "Unknown error"},
        error_case{"non_string_ticket_type",
                   [] { return print(ticket_job(ticket_with("/tipoingresso/tipo", 5))); },
                   missing_value_text},
        error_case{"non_string_code", [] { return print(ticket_job(ticket_with("/codigo", 42))); },
                   missing_value_text},
        error_case{"rejected_price",
                   [] { return print(ticket_job(ticket_with("/valor", "12,34"))); },
                   "Unknown error"},
        error_case{"missing_price",
                   [] {
                     json ticket = complete_ticket();
                     ticket.erase("valor");
                     return print(ticket_job(ticket));
                   },
                   "Unknown error"},
        error_case{"qr_content_too_long",
                   [] { return print(ticket_job(ticket_with("/codigo", std::string(3000, 'x')))); },
                   "Unknown error"},
        error_case{"string_voucher_value",
                   [] {
                     json voucher = complete_voucher();
                     voucher["valor"] = "10";
                     return print(print_payload(network_printer(listening), "printVoucher",
                                                voucher_order({complete_voucher(), voucher})));
                   },
                   missing_value_text},
        error_case{"string_event_kind",
                   [] {
                     json voucher = complete_voucher();
                     voucher["evento"]["tipo"] = "7";
                     return print(print_payload(network_printer(listening), "printVoucher",
                                                voucher_order({voucher})));
                   },
                   missing_value_text},
        error_case{"float_paper_width",
                   [] { return print(with_printer_member("paperWidth", 58.0)); },
                   missing_value_text},
        error_case{"string_paper_width",
                   [] { return print(with_printer_member("paperWidth", "58")); },
                   missing_value_text},
        error_case{"ticket_list_not_array",
                   [] {
                     return print(print_payload(network_printer(listening), "printTicket",
                                                json{{"ticketList", json::object()}}));
                   },
                   missing_value_text},
        error_case{"test_page_without_text", [] { return print_test(test_job_without("text")); },
                   missing_value_text}),
    [](const auto& info) { return std::string(info.param.name); });

// Waits until the peer's reset has reached the socket, so the next write must fail.
void wait_for_reset(int fd) {
  pollfd watched{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&watched, 1, 5000), 1);
}

TEST(print_errors, a_failed_write_is_not_reported_as_printed) {
  private_tmpdir tmp;
  local_printer printer("127.0.22.3", /*reset_on_accept=*/true);
  auto connection = tcp_printer_connection::open(printer.address());
  ASSERT_TRUE(connection.ok());
  printer.received();
  wait_for_reset(connection->native_handle());

  auto pages = render_tickets(ticket_order({complete_ticket()}).dump(), 80);
  ASSERT_TRUE(pages.ok());
  auto sent = send_pages(*connection, std::move(*pages));
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(answer_text(sent.error()), "Falha ao enviar os dados para a impressora.");
  EXPECT_TRUE(tmp.dir().entries().empty());
}

TEST(print_errors, a_page_that_cannot_be_read_back_sends_nothing) {
  private_tmpdir tmp;
  local_printer printer("127.0.22.4");
  {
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
  EXPECT_TRUE(connections[0].empty());
  EXPECT_TRUE(tmp.dir().entries().empty());
}

}  // namespace
}  // namespace pdv::print::testing

// A job is checked whole before its first byte and then streamed page by page: a bad record at
// the end or a runaway page count still sends nothing. Printers on 127.0.31.2x.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_fixtures.h"
#include "local_printer.h"
#include "print/layout/page_list.h"
#include "print/print_error.h"
#include "print/print_service.h"
#include "test_support.h"

namespace pdv::print::testing {
namespace {

std::vector<json> tickets(std::size_t count) {
  std::vector<json> list;
  for (std::size_t k = 1; k <= count; ++k)
    list.push_back(complete_ticket("S-" + std::to_string(k)));
  return list;
}

TEST(streamed_job, a_job_is_refused_before_any_byte_when_any_record_cannot_print) {
  struct refusal_case {
    const char* name;
    std::vector<json> list;
    std::string answer;
  };
  auto bad_last = tickets(40);
  bad_last.back()["codigo"] = 7;
  refusal_case cases[] = {
      {"the last of 40 tickets has no code", bad_last, missing_value_text},
      {"more pages than a job may have", tickets(max_job_pages + 1),
       too_many_pages_text(max_job_pages + 1)},
  };
  local_printer printer("127.0.31.20");
  for (const auto& c : cases) {
    private_tmpdir tmp;
    EXPECT_EQ(print(print_payload(network_printer(printer.address()), "printTicket",
                                  ticket_order(c.list))),
              c.answer)
        << c.name;
    EXPECT_TRUE(tmp.dir().entries().empty()) << c.name;
  }
  EXPECT_TRUE(printer.received().empty()) << "the printer was never contacted";
  EXPECT_EQ(too_many_pages_text(5001),
            "A impressão tem 5001 páginas; o máximo é 5000 por vez. Imprima o pedido em partes.");
}

}  // namespace
}  // namespace pdv::print::testing

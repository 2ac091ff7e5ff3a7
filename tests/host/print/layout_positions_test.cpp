// Where ink falls on rendered pages: each line in the rows its position and size give, and
// nothing anywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "job_fixtures.h"
#include "print/draw/png_io.h"
#include "print/layout/ticket_layout.h"
#include "print/layout/voucher_layout.h"
#include "test_support.h"

namespace pdv::print::testing {
namespace {

// Covers the rows from `top` up to but not including `top + height`: the wide title, 10 and 100,
// owns rows 10 to 109. `line` serves the failure message.
struct band {
  const char* line;
  int top;
  int height;  // text size, QR side or rule height
};

// What one rendered page must look like. `ticket` chooses between the ticket and the voucher
// renderer, and `bands` must name everything that prints, since ink outside them fails the test.
struct layout_case {
  const char* name;
  bool ticket;
  int paper_width;
  int page_height;
  std::vector<band> bands;
};

// The checks are EXPECT because gtest's ASSERT macros return without a value and cannot be used in
// a function that returns one. The picture is decoded into memory while `pages` is still alive, so
// the caller does not depend on the page file.
decoded_image only_page(result<page_list> pages) {
  EXPECT_TRUE(pages.ok());
  EXPECT_EQ(pages->size(), 1u);
  auto image = read_png_file(pages->front().path());
  EXPECT_TRUE(image.ok());
  return *image;
}

// A row counts as inked when one byte in it differs from 255, so the faintest anti-aliased edge
// counts too. The inner loop stops at the first such byte.
std::vector<bool> inked_rows(const decoded_image& page) {
  std::vector<bool> inked(page.height, false);
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width * page.channels && !inked[y]; ++x)
      inked[y] = page.pixels[static_cast<std::size_t>(y) * page.width * page.channels + x] != 255;
  return inked;
}

// Holds nothing of its own; it ties the test body to the table of layouts below.
class layout_positions_test : public ::testing::TestWithParam<layout_case> {};

// Works in both directions: a band must hold some ink, and a row outside the bands must be pure
// white. On the wide ticket the title ends at row 109 and the date starts at 130, so rows 110 to
// 129 have to be blank. A line that moves or grows by a few rows therefore shows up as stray ink.
TEST_P(layout_positions_test, ink_falls_only_in_the_rows_of_each_line) {
  const layout_case& c = GetParam();
  private_tmpdir tmp;
  decoded_image page =
      c.ticket
          ? only_page(render_tickets(ticket_order({complete_ticket()}).dump(), c.paper_width))
          : only_page(render_vouchers(voucher_order({complete_voucher()}).dump(), c.paper_width));
  // The test goes on after a wrong height, so the bands can still tell which line moved.
  EXPECT_EQ(page.height, c.page_height);
  auto inked = inked_rows(page);
  // Gathers the rows that belong to some band; what is left over is checked for stray ink at the
  // end.
  std::vector<bool> in_some_band(page.height, false);
  for (const band& b : c.bands) {
    bool has_ink = false;
    // The second bound keeps the index inside the page when it came out shorter than the table
    // says.
    for (int y = b.top; y < b.top + b.height && y < page.height; ++y) {
      in_some_band[y] = true;
      has_ink = has_ink || inked[y];
    }
    EXPECT_TRUE(has_ink) << b.line << " at " << b.top;
  }
  for (int y = 0; y < page.height; ++y)
    EXPECT_FALSE(inked[y] && !in_some_band[y]) << "stray ink on row " << y;
}

// Sizes: title 100/42, small 40/17, large 70/29 (the code under the QR), body 50/21; QR side
// 472/236; rule 10.
INSTANTIATE_TEST_SUITE_P(pages, layout_positions_test,
                         ::testing::Values(layout_case{"ticket_wide",
                                                       true,
                                                       80,
                                                       1762,
                                                       {{"title", 10, 100},
                                                        {"date", 130, 40},
                                                        {"sector", 250, 70},
                                                        {"place", 340, 70},
                                                        {"type", 430, 70},
                                                        {"price", 520, 70},
                                                        {"qr", 580, 472},
                                                        {"code", 1072, 70},
                                                        {"order", 1162, 50},
                                                        {"rule", 1252, 10},
                                                        {"questions", 1312, 50},
                                                        {"organiser", 1402, 50},
                                                        {"cnpj", 1462, 50},
                                                        {"phone", 1522, 50},
                                                        {"footer", 1642, 40}}},
                                           layout_case{"ticket_narrow",
                                                       true,
                                                       58,
                                                       772,
                                                       {{"title", 10, 42},
                                                        {"date", 58, 17},
                                                        {"sector", 106, 29},
                                                        {"place", 142, 29},
                                                        {"type", 178, 29},
                                                        {"price", 214, 29},
                                                        {"qr", 238, 236},
                                                        {"code", 494, 29},
                                                        {"order", 530, 21},
                                                        {"rule", 566, 10},
                                                        {"questions", 590, 21},
                                                        {"organiser", 626, 21},
                                                        {"cnpj", 650, 21},
                                                        {"phone", 674, 21},
                                                        {"footer", 722, 17}}},
                                           layout_case{"voucher_wide",
                                                       false,
                                                       80,
                                                       1582,
                                                       {{"title", 10, 100},
                                                        {"date", 130, 40},
                                                        {"product", 250, 70},
                                                        {"price", 340, 70},
                                                        {"qr", 400, 472},
                                                        {"code", 892, 70},
                                                        {"order", 982, 50},
                                                        {"rule", 1072, 10},
                                                        {"questions", 1132, 50},
                                                        {"organiser", 1222, 50},
                                                        {"cnpj", 1282, 50},
                                                        {"phone", 1342, 50},
                                                        {"footer", 1462, 40}}},
                                           layout_case{"voucher_narrow",
                                                       false,
                                                       58,
                                                       700,
                                                       {{"title", 10, 42},
                                                        {"date", 58, 17},
                                                        {"product", 106, 29},
                                                        {"price", 142, 29},
                                                        {"qr", 166, 236},
                                                        {"code", 422, 29},
                                                        {"order", 458, 21},
                                                        {"rule", 494, 10},
                                                        {"questions", 518, 21},
                                                        {"organiser", 554, 21},
                                                        {"cnpj", 578, 21},
                                                        {"phone", 602, 21},
                                                        {"footer", 650, 17}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without its price a ticket loses three steps of height: on wide paper the QR block goes from row
// 580 to 490 and the page from 1762 rows to 1672; on narrow paper from 238 to 202 and from 772 to
// 736.
TEST(layout_positions, courtesy_ticket_moves_the_qr_block_up_three_steps) {
  private_tmpdir tmp;
  for (int paper_width : {80, 58}) {
    // One step is 30 rows on wide paper and 12 on narrow. The QR tops are those of the priced
    // tickets in the table above and must change along with it.
    const int step = paper_width == 58 ? 12 : 30;
    const int priced_qr_top = paper_width == 58 ? 238 : 580;
    json courtesy = complete_ticket();
    courtesy["tipoingresso"]["tipo"] = "cortesia";
    courtesy.erase("valor");  // never read for a courtesy ticket
    auto priced = only_page(render_tickets(ticket_order({complete_ticket()}).dump(), paper_width));
    auto free = only_page(render_tickets(ticket_order({courtesy}).dump(), paper_width));
    // Must hold before the tails are compared, since they start three steps apart and run to the
    // end of their pages.
    ASSERT_EQ(free.height, priced.height - 3 * step);
    // From the QR block down, the courtesy page is the priced page 3R higher.
    std::size_t row_bytes = static_cast<std::size_t>(priced.width) * priced.channels;
    // Copies the rows from `from` to the end of the page. Row length is taken from the priced page
    // and used for both, which relies on the two having the same width and channels.
    auto tail = [&](const decoded_image& page, int from) {
      return std::vector<std::uint8_t>(page.pixels.begin() + from * row_bytes, page.pixels.end());
    };
    // Alike to a shade: a line's baseline is worked out in float, so one drawn 3R higher may
    // take its anti-aliasing one grey level apart.
    const auto free_tail = tail(free, priced_qr_top - 3 * step);
    const auto priced_tail = tail(priced, priced_qr_top);
    // The loop below indexes both tails with one counter, so unequal lengths have to stop the test
    // here.
    ASSERT_EQ(free_tail.size(), priced_tail.size());
    // Keeps the largest difference found, so one badly wrong pixel is enough to fail. The bytes
    // are widened to int before the subtraction, so a negative difference is not wrapped.
    int widest = 0;
    for (std::size_t i = 0; i < free_tail.size(); ++i)
      widest = std::max(widest, std::abs(free_tail[i] - priced_tail[i]));
    EXPECT_LE(widest, 1) << paper_width;
  }
}

// Two very different vouchers go through one job and must come out equally tall. Dropping the
// organiser takes thirteen steps off the full voucher: 1582 - 13 * 30 = 1192 on wide paper and 700
// - 13 * 12 = 544 on narrow.
TEST(layout_positions, vouchers_without_organiser_share_one_height) {
  private_tmpdir tmp;
  json plain = complete_voucher("V1");
  plain.erase("responsavel");
  // Starts from the voucher without organiser and changes what could stretch or shrink a page: a
  // very long code, a price of zero, a number as the event type and no product. None of these may
  // change the height.
  json different = plain;
  different["codigo"] = std::string(300, '7');  // a larger QR version, same block size
  different["valor"] = 0;
  different["evento"]["tipo"] = 7;
  different.erase("produto");
  for (auto [paper_width, height] : {std::pair{80, 1192}, std::pair{58, 544}}) {
    auto pages = render_vouchers(voucher_order({plain, different}).dump(), paper_width);
    ASSERT_TRUE(pages.ok());
    // Guards against a voucher being dropped, which the loop over the pages would not notice.
    ASSERT_EQ(pages->size(), 2u);
    for (const auto& page : *pages) EXPECT_EQ(read_png_file(page.path())->height, height);
  }
}

// Tickets and vouchers share their last lines: an order's quantity prints as a count whatever
// JSON type it came as, and a missing CNPJ or phone leaves its label alone (never "null").
TEST(layout_positions, shared_lines_print_the_same_for_tickets_and_vouchers) {
  // Pairs an order with a second one known to give the wanted page, so the rule is tested without
  // a golden picture. `ticket` chooses the renderer, as in the layout table.
  struct same_page_case {
    const char* name;
    bool ticket;
    json printed;   // the order as sent
    json expected;  // an order that must print the same page
  };
  // Takes the order by value, so the shared orders below stay whole and can serve as the expected
  // side. `list` is the key of the ticket or voucher list; the first entry is the one changed.
  auto without = [](json order, const char* list, const char* key) {
    order[list][0]["responsavel"].erase(key);
    return order;
  };
  // The counterpart of `without`: an empty string set here gives the page with the label and
  // nothing after it, which a missing key must match.
  auto with = [](json order, const char* list, const char* key, json value) {
    order[list][0]["responsavel"][key] = std::move(value);
    return order;
  };
  json tickets = ticket_order({complete_ticket()});
  json vouchers = voucher_order({complete_voucher()});
  // The orders hold one entry, and the text "1" has to print the same page as the quantity the
  // fixture carries.
  json quantity_as_text = tickets;
  quantity_as_text["quantidade_ingresso"] = "1";
  json voucher_quantity_as_text = vouchers;
  voucher_quantity_as_text["quantidade_voucher"] = "1";
  const same_page_case cases[] = {
      {"ticket quantity sent as a string", true, quantity_as_text, tickets},
      {"voucher quantity sent as a string", false, voucher_quantity_as_text, vouchers},
      {"ticket without cnpj", true, without(tickets, "ticketList", "cnpj"),
       with(tickets, "ticketList", "cnpj", "")},
      {"ticket without telefone", true, without(tickets, "ticketList", "telefone"),
       with(tickets, "ticketList", "telefone", "")},
      {"voucher without cnpj", false, without(vouchers, "voucherList", "cnpj"),
       with(vouchers, "voucherList", "cnpj", "")},
  };
  for (const auto& c : cases) {
    // Both sides go through the same renderer at the same width, so a difference can come only
    // from the order.
    auto render = [&](const json& order) {
      return only_page(c.ticket ? render_tickets(order.dump(), 80)
                                : render_vouchers(order.dump(), 80));
    };
    const decoded_image printed = render(c.printed);
    const decoded_image expected = render(c.expected);
    EXPECT_EQ(printed.height, expected.height) << c.name;
    // The comparison is done inside EXPECT_TRUE, so a failure names the case and does not print
    // the pixel values of two whole pages.
    EXPECT_TRUE(printed.pixels == expected.pixels) << c.name;
  }
  // The counter-check to the cases above: if the document line ignored its value, those pages
  // would match as well. Here a ticket with a CNPJ must differ from the same ticket with an empty
  // one.
  EXPECT_FALSE(only_page(render_tickets(tickets.dump(), 80)).pixels ==
               only_page(render_tickets(with(tickets, "ticketList", "cnpj", "").dump(), 80)).pixels)
      << "the document line shows the document when there is one";
}

}  // namespace
}  // namespace pdv::print::testing

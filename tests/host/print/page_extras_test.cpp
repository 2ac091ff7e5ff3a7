// Pages beyond tickets and vouchers as first printed: the reprint mark, the cash register
// statement, and page files a killed terminal left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "job_fixtures.h"
#include "print/draw/page_file.h"
#include "print/draw/png_io.h"
#include "print/layout/page_sections.h"
#include "print/layout/statement_layout.h"
#include "print/layout/ticket_layout.h"
#include "print/print_error.h"
#include "test_support.h"

namespace pdv::print::testing {
namespace {

// An unreadable page gives -1, which matches no expected height, so the comparison fails instead
// of reading a missing image.
int page_height(const page_file& page) {
  auto image = read_png_file(page.path());
  return image.ok() ? image->height : -1;
}

TEST(page_extras, a_reprint_is_marked_below_the_footer_and_nothing_else_moves) {
  private_tmpdir tmp;
  json reprint = complete_ticket();
  reprint["reimpressao"] = "sim";
  auto pages = render_ticket_order(ticket_order({complete_ticket(), reprint}), 80);
  ASSERT_TRUE(pages.ok());
  // Wide page: 3R (90) to the mark's line, and the mark is large (70) where the footer is small
  // (40).
  EXPECT_EQ(page_height((*pages)[0]), 1762);
  EXPECT_EQ(page_height((*pages)[1]), 1762 + 90 + 30);
  auto first = read_png_file((*pages)[0].path());
  auto second = read_png_file((*pages)[1].path());
  ASSERT_TRUE(first.ok() && second.ok());
  const std::size_t shared = first->pixels.size() - 120 * 945;  // above the bottom margin
  EXPECT_TRUE(
      std::equal(first->pixels.begin(), first->pixels.begin() + shared, second->pixels.begin()))
      << "the first print's lines keep their places";
  EXPECT_FALSE(is_reprint(complete_ticket()));
  EXPECT_FALSE(is_reprint(json{{"reimpressao", "nao"}}));
}

// Rows of `page` in [from, to) that differ from `other`'s.
int differing_rows(const decoded_image& page, const decoded_image& other, int from, int to) {
  const std::size_t row = static_cast<std::size_t>(page.width) * page.channels;
  int count = 0;
  for (int y = from; y < to; ++y)
    count += !std::equal(page.pixels.begin() + y * row, page.pixels.begin() + (y + 1) * row,
                         other.pixels.begin() + y * row);
  return count;
}

// The code under the QR is the record's own: another code changes the QR block and that line
// only, and a code too long for one line at the large size is drawn smaller on the same line.
TEST(page_extras, the_code_is_printed_in_letters_under_the_qr) {
  private_tmpdir tmp;
  const int qr_top = 580, code_top = 1072, order_top = 1162;  // wide priced ticket
  for (const std::string& other_code : {std::string("TK-000124"), std::string(300, '7')}) {
    auto pages = render_ticket_order(
        ticket_order({complete_ticket("TK-000123"), complete_ticket(other_code)}), 80);
    ASSERT_TRUE(pages.ok());
    auto first = read_png_file((*pages)[0].path());
    auto second = read_png_file((*pages)[1].path());
    ASSERT_TRUE(first.ok() && second.ok());
    ASSERT_EQ(first->height, second->height) << other_code;
    EXPECT_EQ(differing_rows(*first, *second, 0, qr_top), 0) << other_code;
    EXPECT_GT(differing_rows(*first, *second, code_top, order_top), 0) << other_code;
    EXPECT_EQ(differing_rows(*first, *second, order_top, first->height), 0) << other_code;
  }
}

// Builds a statement of two sections: `rows` entries, then a single highlighted total. The minute
// wraps after 59, so long statements repeat titles, which does not matter as only their number
// counts.
json statement_with_rows(int rows) {
  json lines = json::array();
  for (int k = 0; k < rows; ++k)
    lines.push_back(
        {{"titulo", "15/12 10:" + std::to_string(k % 60) + " - Reforço"}, {"valor", "+ R$ 10,00"}});
  return {{"pontoVenda", "Bilheteria 1"},
          {"operador", "Tesouraria"},
          {"dataHora", "15/12/2026 18:05"},
          {"secoes",
           {{{"titulo", "Entradas"}, {"linhas", lines}},
            {{"titulo", "Totais"},
             {"linhas",
              {{{"titulo", "Dinheiro em caixa"}, {"valor", "R$ 1,00"}, {"destaque", true}}}}}}}};
}

// Five rows fit on one page at either paper width, while 200 must spill onto more. The last part
// checks that a statement lacking its required values is refused and leaves no file.
TEST(page_extras, a_statement_is_one_page_or_continues_on_more) {
  private_tmpdir tmp;
  struct statement_case {
    int rows;
    std::int64_t paper;
    bool more_than_one;
  };
  for (auto c : {statement_case{5, 80, false}, statement_case{200, 80, true},
                 statement_case{5, 58, false}}) {
    auto pages = render_statement(statement_with_rows(c.rows), c.paper);
    ASSERT_TRUE(pages.ok()) << c.rows;
    EXPECT_EQ(pages->size() > 1, c.more_than_one) << c.rows << " rows, " << c.paper << " mm";
    auto first = read_png_file(pages->front().path());
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->width, c.paper == 58 ? 472 : 945);
  }
  auto refused = render_statement(json{{"operador", "x"}}, 80);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, missing_value_text);
  EXPECT_TRUE(tmp.dir().entries().empty());
}

// A white image one pixel high, the smallest PNG that still carries a chosen width to recognise it
// by.
std::vector<std::uint8_t> png_of_width(int width) {
  std::vector<std::uint8_t> white(static_cast<std::size_t>(width), 255);
  return *encode_png_grey(white.data(), width, 1);
}

// The directory is listed while the page is open and again after it is gone. Both times it shows
// only the foreign file, so the page has no entry of its own, yet path() can still be read.
TEST(page_extras, a_page_file_has_no_name_another_process_could_find_or_take_for_its_own) {
  private_tmpdir tmp;
  write_file(tmp.dir().path() / ".tmpAbC123.png", png_of_width(945));  // someone else's file
  {
    auto page = page_file::create();
    ASSERT_TRUE(page.ok());
    const auto png = png_of_width(945);
    ASSERT_TRUE(page->write(png.data(), png.size()).ok());
    auto read_back = read_png_file(page->path());
    ASSERT_TRUE(read_back.ok());
    EXPECT_EQ(read_back->width, 945);
    EXPECT_EQ(tmp.dir().entries(), std::vector<std::string>{".tmpAbC123.png"});
  }
  EXPECT_EQ(tmp.dir().entries(), std::vector<std::string>{".tmpAbC123.png"});
}

}  // namespace
}  // namespace pdv::print::testing

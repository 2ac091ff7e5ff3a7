// Pages beyond tickets and vouchers as first printed: the reprint mark, the cash register
// statement, and page files a killed terminal left behind.
#include <gtest/gtest.h>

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
  EXPECT_EQ(page_height((*pages)[0]), 1672);
  EXPECT_EQ(page_height((*pages)[1]), 1672 + 90 + 30);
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

std::vector<std::uint8_t> png_of_width(int width) {
  std::vector<std::uint8_t> white(static_cast<std::size_t>(width), 255);
  return *encode_png_grey(white.data(), width, 1);
}

TEST(page_extras, stale_page_files_are_removed_at_start_up_and_nothing_else) {
  private_tmpdir tmp;
  const auto& dir = tmp.dir().path();
  write_file(dir / ".tmpAbC123.png", png_of_width(945));  // a page of a killed terminal
  write_file(dir / ".tmpDeF456.png", {});                 // killed before its header
  write_file(dir / ".tmpGhI789.png", png_of_width(100));  // not a page of ours
  write_file(dir / "ticket.png", png_of_width(945));      // not our name
  auto open_page = page_file::create();                   // a page being printed now
  ASSERT_TRUE(open_page.ok());
  ASSERT_TRUE(open_page->write(png_of_width(945).data(), png_of_width(945).size()).ok());

  EXPECT_EQ(remove_stale_page_files(), 2u);
  auto left = tmp.dir().entries();
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {
      ".tmpGhI789.png", std::filesystem::path(open_page->path()).filename(), "ticket.png"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

}  // namespace
}  // namespace pdv::print::testing

// The counter's receipts (refund, cash slips, closing report): their lines, their pages against
// golden pictures, and the pages read back by OCR as a customer or an auditor would read them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "print/draw/png_io.h"
#include "print/layout/cash_slip_layout.h"
#include "print/layout/closing_report_layout.h"
#include "print/layout/page_geometry.h"
#include "print/layout/refund_receipt_layout.h"
#include "test_support.h"

namespace pdv::print::testing {
namespace {

// The golden test reads its pictures from here and, in update mode, writes them here as well, so
// the directory then has to be writable.
const std::filesystem::path golden_dir = PDV_PRINT_FIXTURES;

// One item of 60 and a total of 60, so the amounts agree. The extra braces around the item make
// "itens" a list with one object, which is what lets a test reach into itens[0]. A call builds a
// new object, so a test may damage its copy freely.
json refund_of_one_ticket() {
  return {{"numero", 100001},
          {"pontoVenda", "Gerência (7003)"},
          {"operador", "Carla Gerente"},
          {"dataHora", "03/01/2027 15:02"},
          {"formaPagamento", "Dinheiro"},
          {"motivo", "Desistência do cliente"},
          {"valor", 60},
          {"itens", {{{"nome", "Meia-entrada"}, {"codigo", "K7QX2M9PLA3B"}, {"valor", 60}}}}};
}

// The amounts add up: 100 + 180 + 50 - 30 - 60 = 240, the "esperado" given. The difference, the
// net of a payment method and the totals are not in the payload, so the report has to work them
// out. Keep the sums consistent when changing a number here.
json closing_with_a_difference() {
  return {{"pontoVenda", "Gerência (7003)"},
          {"operador", "Carla Gerente"},
          {"abertura", "03/01/2027 08:00"},
          {"dataHora", "03/01/2027 22:10"},
          {"justificativa", "Troco dado a mais"},
          {"valores",
           {{"abertura", 100},
            {"vendasDinheiro", 180},
            {"reforcos", 50},
            {"sangrias", 30},
            {"estornosDinheiro", 60},
            {"esperado", 240},
            {"contado", 230}}},
          {"formas",
           {{{"nome", "Dinheiro"}, {"vendas", 180}, {"estornos", 60}},
            {{"nome", "Cartão de crédito"}, {"vendas", 63}, {"estornos", 0}}}}};
}

// 1234.5 is chosen to need both a thousands separator and a padded second decimal: it must print
// as R$1,234.50.
json withdrawal_slip() {
  return {{"tipo", "sangria"},
          {"valor", 1234.5},
          {"operador", "Tesouraria"},
          {"dataHora", "03/01/2027 16:40"},
          {"pontoVenda", "Bilheteria 1 (7004)"},
          {"motivo", "Depósito no banco"}};
}

// A failure becomes text too, so the searches below miss and their messages show the reason
// instead of a bare mismatch.
std::string text_of(const result<receipt>& lines) {
  return lines ? receipt_text(*lines) : "failed: " + lines.error().message;
}

// The wanted pieces end in a newline, so nothing may follow the value on its line. The order of
// the lines is not looked at here; the golden pictures hold that.
TEST(counter_receipts, the_lines_say_what_was_refunded_counted_and_handled) {
  const std::string refund = text_of(refund_receipt_lines(refund_of_one_ticket()));
  for (const char* want :
       {"COMPROVANTE DE ESTORNO\n", "Pedido  100001\n", "Meia-entrada  R$60.00\n",
        "Código: K7QX2M9PLA3B\n", "Total estornado  R$60.00\n", "Forma de pagamento  Dinheiro\n",
        "Motivo: Desistência do cliente\n", "Operador  Carla Gerente\n",
        "Data  03/01/2027 15:02\n"})
    EXPECT_NE(refund.find(want), std::string::npos) << want << " in\n" << refund;

  // Derived values to expect: 230 counted - 240 expected = -10, cash 180 - 60 = 120, card 63 - 0 =
  // 63, and the net total 120 + 63 = 183.
  const std::string closing = text_of(closing_report_lines(closing_with_a_difference()));
  for (const char* want :
       {"FECHAMENTO DE CAIXA\n", "Fechado em  03/01/2027 22:10\n", "Abertura de caixa  R$100.00\n",
        "Vendas em dinheiro  + R$180.00\n", "Reforços  + R$50.00\n", "Sangrias  - R$30.00\n",
        "Estornos em dinheiro  - R$60.00\n", "Esperado em caixa  R$240.00\n", "Contado  R$230.00\n",
        "Diferença  -R$10.00\n", "Justificativa: Troco dado a mais\n", "Dinheiro  R$120.00\n",
        "Vendas R$180.00 - estornos R$60.00\n", "Cartão de crédito  R$63.00\n",
        "Estornos (todas as formas)  R$60.00\n", "Total líquido  R$183.00\n"})
    EXPECT_NE(closing.find(want), std::string::npos) << want << " in\n" << closing;

  const std::string slip = text_of(cash_slip_lines(withdrawal_slip()));
  for (const char* want : {"SANGRIA DE CAIXA\n", "Valor  R$1,234.50\n",
                           "Motivo: Depósito no banco\n", "Assinatura do responsável\n"})
    EXPECT_NE(slip.find(want), std::string::npos) << want << " in\n" << slip;
}

// The payloads start as a valid fixture and get one change, so a refusal can have no other cause.
// Just the plan is asked for and no page is drawn, which places the refusal in the planning step.
TEST(counter_receipts, a_payload_that_cannot_print_is_refused_before_any_page) {
  // `refund` picks the planner: true for the refund receipt, false for the closing report.
  struct bad_case {
    const char* what;
    json payload;
    bool refund;
  };
  json no_code = refund_of_one_ticket();
  no_code["itens"][0].erase("codigo");
  json text_amount = refund_of_one_ticket();
  text_amount["valor"] = "60";
  // The list is present but empty, which is a different case from a missing key.
  json no_items = refund_of_one_ticket();
  no_items["itens"] = json::array();
  json no_count = closing_with_a_difference();
  no_count["valores"].erase("contado");
  // Entry 1 is the card; entry 0, cash, stays whole. A check that looked at the first method alone
  // would let this payload through.
  json method_without_sales = closing_with_a_difference();
  method_without_sales["formas"][1].erase("vendas");
  for (const auto& c :
       {bad_case{"item without code", no_code, true}, bad_case{"amount as text", text_amount, true},
        bad_case{"no items", no_items, true}, bad_case{"nothing counted", no_count, false},
        bad_case{"a method without sales", method_without_sales, false}}) {
    auto plan = c.refund ? plan_refund_receipt(c.payload, 80) : plan_closing_report(c.payload, 80);
    EXPECT_FALSE(plan.ok()) << c.what;
  }
  json unknown_slip = withdrawal_slip();
  unknown_slip["tipo"] = "troco";
  EXPECT_FALSE(plan_cash_slip(unknown_slip, 80).ok());
  // The reason is optional on a slip, unlike the fields above: without it the slip still has to be
  // made, and its label goes away with the value.
  json no_reason = withdrawal_slip();
  no_reason.erase("motivo");
  auto slip = cash_slip_lines(no_reason);
  ASSERT_TRUE(slip.ok());
  EXPECT_EQ(receipt_text(*slip).find("Motivo"), std::string::npos) << "no empty reason line";
}

// The planners share one signature, so a plain function pointer lets one loop handle the three
// documents.
struct page_case {
  const char* name;  // golden file: <name>.png
  json payload;
  result<page_plan> (*plan)(const json&, std::int64_t);
  std::int64_t paper;
};

// The order matters: the OCR test picks its page by index, 0 refund, 1 closing, 2 withdrawal.
// Insert a case in the middle and its expected texts go to the wrong page.
std::array<page_case, 3> page_cases() {
  return {page_case{"refund_receipt_80", refund_of_one_ticket(), plan_refund_receipt, 80},
          page_case{"closing_report_80", closing_with_a_difference(), plan_closing_report, 80},
          page_case{"withdrawal_slip_58", withdrawal_slip(), plan_cash_slip, 58}};
}

// The rows above the footer, which carries the program's version and so changes with it.
std::size_t rows_above_footer(const decoded_image& page, std::int64_t paper) {
  // The footer is taken as three line steps plus the bottom margin. With a step of 30 and a margin
  // of 10, a page of 1000 rows would be compared down to row 899. The page must be taller than
  // that, since a negative result would turn into a huge unsigned one.
  const page_geometry g = geometry_for(paper);
  return static_cast<std::size_t>(page.height - (3 * g.line_step + g.bottom_margin));
}

// Expects one grey byte per pixel. A file that cannot be opened is reported by the last line,
// because the stream stays failed through the write.
bool write_png(const std::filesystem::path& path, const decoded_image& page) {
  auto bytes = encode_png_grey(page.pixels.data(), page.width, page.height);
  if (!bytes) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes->data()),
            static_cast<std::streamsize>(bytes->size()));
  return out.good();
}

TEST(counter_receipts, pages_match_their_golden_pictures) {
  // PDV_UPDATE_GOLDEN=1 writes the pictures again after a deliberate change of a layout.
  const bool update = std::getenv("PDV_UPDATE_GOLDEN") != nullptr;
  for (const page_case& c : page_cases()) {
    auto plan = c.plan(c.payload, c.paper);
    ASSERT_TRUE(plan.ok()) << c.name;
    // Page 0 is the one drawn and compared, so a second page would otherwise go unnoticed.
    ASSERT_EQ(plan->count, 1u) << c.name << " fits one page";
    auto page = plan->draw(0);
    ASSERT_TRUE(page.ok() && page->channels == 1) << c.name;
    const auto golden_path = golden_dir / (std::string(c.name) + ".png");
    // The new picture is read back and compared like any other, so an update run also checks what
    // it wrote.
    if (update) ASSERT_TRUE(write_png(golden_path, *page));
    auto golden = read_png_file(golden_path.string());
    ASSERT_TRUE(golden.ok()) << golden_path;
    // Both sizes must match before the pixels are compared: std::equal takes no end for the golden
    // picture and would read past it if it were smaller.
    ASSERT_EQ(golden->width, page->width) << c.name;
    ASSERT_EQ(golden->height, page->height) << c.name;
    const std::size_t compared = rows_above_footer(*page, c.paper) * page->width;
    EXPECT_TRUE(
        std::equal(page->pixels.begin(), page->pixels.begin() + compared, golden->pixels.begin()))
        << c.name << " differs from " << golden_path;
  }
}

// What tesseract reads on a page picture written to `path`.
std::string ocr_text(const std::filesystem::path& path) {
  // The lone dash sends the text to standard output, where the pipe picks it up. Messages on
  // standard error are dropped so they cannot mix with the reading.
  const std::string command = "tesseract '" + path.string() + "' - -l por --psm 4 2>/dev/null";
  // The pipe is closed by pclose on the way out, and a null pipe is left alone. If popen fails the
  // text is empty, so the wanted strings are reported as not found.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string text;
  std::array<char, 4096> chunk{};
  while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe.get()))
    text.append(chunk.data(), n);
  return text;
}

TEST(counter_receipts, pages_read_back_say_what_the_lines_say) {
  // A machine without tesseract fails here with a hint; the test is not skipped.
  ASSERT_EQ(std::system("command -v tesseract >/dev/null"), 0)
      << "tesseract-ocr (scripts/install-deps) reads the pages back";
  scratch_dir dir;
  // `page` is an index into page_cases().
  struct reading {
    std::size_t page;
    std::vector<std::string> texts;
  };
  // Kept in a local because the loop holds references into it.
  const auto cases = page_cases();
  for (const auto& [k, texts] :
       {reading{0,
                {"COMPROVANTE DE ESTORNO", "100001", "K7QX2M9PLA3B", "R$60.00", "Dinheiro",
                 "Desistência do cliente", "Carla Gerente"}},
        reading{1,
                {"FECHAMENTO DE CAIXA", "22:10", "R$240.00", "R$230.00", "-R$10.00",
                 "Troco dado a mais", "R$183.00"}},
        reading{2, {"SANGRIA DE CAIXA", "R$1,234.50", "Tesouraria"}}}) {
    const page_case& c = cases[k];
    auto plan = c.plan(c.payload, c.paper);
    ASSERT_TRUE(plan.ok());
    auto page = plan->draw(0);
    ASSERT_TRUE(page.ok());
    const auto path = dir.path() / (std::string(c.name) + ".png");
    ASSERT_TRUE(write_png(path, *page));
    const std::string read = ocr_text(path);
    for (const std::string& want : texts)
      EXPECT_NE(read.find(want), std::string::npos) << c.name << ": " << want << " in\n" << read;
  }
}

}  // namespace
}  // namespace pdv::print::testing

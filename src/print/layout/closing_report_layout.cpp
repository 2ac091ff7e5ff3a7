/*
 * Builds the closing report's lines from its payload and plans the page from them: the drawer's
 * money first, then the payment methods. Expected and counted cash come from the payload, and the
 * code works out their difference, each method's net and the two totals, in whole cents. A missing
 * required figure drops the whole report, even when earlier lines are already built.
 */
#include "print/layout/closing_report_layout.h"

#include <array>

#include "print/layout/receipt_fields.h"

namespace pdv::print {
namespace {

struct drawer_figure {
  const char* key;
  const char* label;
  // Printed in front of the amount; it takes no part in a sum, since `esperado` arrives already
  // worked out.
  const char* sign;  // how it moves the drawer
};

constexpr std::array drawer_figures{
    drawer_figure{"abertura", "Abertura de caixa", ""},
    drawer_figure{"vendasDinheiro", "Vendas em dinheiro", "+ "},
    drawer_figure{"reforcos", "Reforços", "+ "},
    drawer_figure{"sangrias", "Sangrias", "- "},
    drawer_figure{"estornosDinheiro", "Estornos em dinheiro", "- "},
};

}  // namespace

result<receipt> closing_report_lines(const json& closing) {
  const json& figures = member(closing, "valores");
  const json& methods = member(closing, "formas");
  // An absent list fails, but an empty one passes and leaves both totals at zero.
  if (!methods.is_array()) return missing_value();
  auto expected = cents_member(figures, "esperado");
  if (!expected) return expected.error();
  auto counted = cents_member(figures, "contado");
  if (!counted) return counted.error();
  using enum receipt_line_kind;
  receipt lines{
      {title, "FECHAMENTO DE CAIXA", ""},
      {row, "Aberto em", text_member(closing, "abertura")},
      {row, "Fechado em", text_member(closing, "dataHora")},
      {row, "Operador", text_member(closing, "operador")},
      {row, "PDV", text_member(closing, "pontoVenda")},
      {heading, "Dinheiro na gaveta", ""},
  };
  for (const drawer_figure& figure : drawer_figures) {
    auto amount = cents_member(figures, figure.key);
    if (!amount) return amount.error();
    lines.push_back({row, figure.label, figure.sign + printed_cents(*amount)});
  }
  lines.push_back({bold_row, "Esperado em caixa", printed_cents(*expected)});
  lines.push_back({bold_row, "Contado", printed_cents(*counted)});
  // A shortage comes out negative: 9500 counted against 10000 expected gives -500.
  lines.push_back({bold_row, "Diferença", printed_cents(*counted - *expected)});
  if (const std::string reason = text_member(closing, "justificativa"); !reason.empty())
    lines.push_back({text, "Justificativa: " + reason, ""});

  lines.push_back({heading, "Por forma de pagamento", ""});
  std::int64_t net_total = 0;
  std::int64_t refunds_total = 0;
  for (const json& method : methods) {
    auto sales = cents_member(method, "vendas");
    if (!sales) return sales.error();
    auto refunds = cents_member(method, "estornos");
    if (!refunds) return refunds.error();
    lines.push_back({row, text_member(method, "nome"), printed_cents(*sales - *refunds)});
    // Sales of 10000 with refunds of 1500 give a net of 8500 and this breakdown; without refunds
    // the net equals the sales and the extra line would say nothing new.
    if (*refunds != 0)
      lines.push_back(
          {text, "Vendas " + printed_cents(*sales) + " - estornos " + printed_cents(*refunds), ""});
    net_total += *sales - *refunds;
    refunds_total += *refunds;
  }
  // These refunds are already taken off in `net_total`, so this row informs and is not a further
  // deduction from the total below it.
  lines.push_back({row, "Estornos (todas as formas)", printed_cents(refunds_total)});
  lines.push_back({bold_row, "Total líquido", printed_cents(net_total)});
  lines.push_back({signature, "Assinatura do operador", ""});
  return lines;
}

result<page_plan> plan_closing_report(const json& closing, std::int64_t paper_width) {
  auto lines = closing_report_lines(closing);
  if (!lines) return lines.error();
  return plan_receipt(*lines, paper_width);
}

}  // namespace pdv::print

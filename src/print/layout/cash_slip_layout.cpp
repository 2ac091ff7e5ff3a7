/*
 * Builds the lines of a cash slip from its payload and plans the page from them. `tipo` picks the
 * title and the heading, the amount is checked before a line is built, and the reason is added
 * only when it is not empty. plan_cash_slip() passes a failure on before anything is planned.
 */
#include "print/layout/cash_slip_layout.h"

#include "print/layout/receipt_fields.h"

namespace pdv::print {

result<receipt> cash_slip_lines(const json& slip) {
  auto kind = required_string(slip, "tipo");
  if (!kind) return kind.error();
  // The match is exact: "Sangria" fails just as an absent `tipo` does.
  if (*kind != "reforco" && *kind != "sangria") return missing_value();
  auto amount = cents_member(slip, "valor");
  if (!amount) return amount.error();
  using enum receipt_line_kind;
  receipt lines{
      {title, *kind == "reforco" ? "REFORÇO DE CAIXA" : "SANGRIA DE CAIXA", ""},
      {row, "Data", text_member(slip, "dataHora")},
      {row, "Operador", text_member(slip, "operador")},
      {row, "PDV", text_member(slip, "pontoVenda")},
      {heading, *kind == "reforco" ? "Dinheiro adicionado" : "Dinheiro retirado", ""},
      {bold_row, "Valor", printed_cents(*amount)},
  };
  if (const std::string reason = text_member(slip, "motivo"); !reason.empty())
    lines.push_back({text, "Motivo: " + reason, ""});
  lines.push_back({signature, "Assinatura do responsável", ""});
  return lines;
}

result<page_plan> plan_cash_slip(const json& slip, std::int64_t paper_width) {
  auto lines = cash_slip_lines(slip);
  if (!lines) return lines.error();
  return plan_receipt(*lines, paper_width);
}

}  // namespace pdv::print

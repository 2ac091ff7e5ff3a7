/*
 * Checks a refund payload and turns it into receipt lines, stopping at the first required value
 * that is missing. Drawing starts only once the whole list is built, so a bad item means no page
 * at all.
 */
#include "print/layout/refund_receipt_layout.h"

#include "print/layout/receipt_fields.h"

namespace pdv::print {

result<receipt> refund_receipt_lines(const json& refund) {
  const json& items = member(refund, "itens");
  if (!items.is_array() || items.empty()) return missing_value();
  // The total printed is the refund's own figure, not a sum of the items. A `valor` of 1234.5 is
  // held as 123450 cents and prints as R$1,234.50.
  auto total = cents_member(refund, "valor");
  if (!total) return total.error();
  using enum receipt_line_kind;
  // These texts are optional: an absent one leaves its label with nothing beside it.
  receipt lines{
      {title, "COMPROVANTE DE ESTORNO", ""},
      {row, "Pedido", text_member(refund, "numero")},
      {row, "Data", text_member(refund, "dataHora")},
      {row, "Operador", text_member(refund, "operador")},
      {row, "PDV", text_member(refund, "pontoVenda")},
      {heading, items.size() == 1 ? "Item estornado" : "Itens estornados", ""},
  };
  for (const json& item : items) {
    // Code and amount are required for each item, while an absent `nome` just prints empty.
    auto code = required_string(item, "codigo");
    if (!code) return code.error();
    auto amount = cents_member(item, "valor");
    if (!amount) return amount.error();
    lines.push_back({row, text_member(item, "nome"), printed_cents(*amount)});
    lines.push_back({text, "Código: " + *code, ""});
  }
  lines.push_back({heading, "Devolução", ""});
  lines.push_back({bold_row, "Total estornado", printed_cents(*total)});
  lines.push_back({row, "Forma de pagamento", text_member(refund, "formaPagamento")});
  lines.push_back({text, "Motivo: " + text_member(refund, "motivo"), ""});
  lines.push_back({text, "Os códigos acima não valem mais para entrada.", ""});
  lines.push_back({signature, "Assinatura do cliente", ""});
  return lines;
}

result<page_plan> plan_refund_receipt(const json& refund, std::int64_t paper_width) {
  auto lines = refund_receipt_lines(refund);
  if (!lines) return lines.error();
  return plan_receipt(*lines, paper_width);
}

}  // namespace pdv::print

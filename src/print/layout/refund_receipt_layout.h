// The refund receipt ("printRefund"): what was refunded of an order, how the money went back and
// why.
#pragma once

#include <cstdint>

#include "print/layout/receipt_lines.h"

namespace pdv::print {

// The payload: `numero` (the order number), `pontoVenda`, `operador`, `dataHora`,
// `formaPagamento`, `motivo` (texts), `valor` (required number, reais) and `itens`, a required
// non-empty array of `{nome, codigo (required string), valor (required number)}`. The lines, or
// the missing-value failure.
result<receipt> refund_receipt_lines(const json& refund);

// Its pages on `paper_width` mm paper.
result<page_plan> plan_refund_receipt(const json& refund, std::int64_t paper_width);

}  // namespace pdv::print

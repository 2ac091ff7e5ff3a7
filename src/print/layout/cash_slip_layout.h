// The slip of a cash addition or withdrawal ("printCashSlip"), signed by whoever handled the cash.
#pragma once

#include <cstdint>

#include "print/layout/receipt_lines.h"

namespace pdv::print {

// The payload: `tipo` (required: "reforco" or "sangria"), `valor` (required number, reais),
// `operador`, `dataHora`, `pontoVenda` and optional `motivo` (texts). The lines, or the
// missing-value failure.
result<receipt> cash_slip_lines(const json& slip);

result<page_plan> plan_cash_slip(const json& slip, std::int64_t paper_width);

}  // namespace pdv::print

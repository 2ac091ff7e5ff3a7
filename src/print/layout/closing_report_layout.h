// The cash register's closing report ("printClosing"): the drawer's money from the opening to
// the count, and what each payment method brought in net of refunds.
#pragma once

#include <cstdint>

#include "print/layout/receipt_lines.h"

namespace pdv::print {

// The payload: `pontoVenda`, `operador`, `abertura` (when the register opened), `dataHora`
// (when it closed), optional `justificativa` (texts); `valores`, an object of required numbers
// in reais: `abertura`, `vendasDinheiro`, `reforcos`, `sangrias`, `estornosDinheiro`,
// `esperado` (the register's cash by the service) and `contado` (what the operator counted);
// `formas`, a required array of `{nome, vendas, estornos}` (numbers, reais). The difference is
// worked out here, counted − expected. The lines, or the missing-value failure.
result<receipt> closing_report_lines(const json& closing);

result<page_plan> plan_closing_report(const json& closing, std::int64_t paper_width);

}  // namespace pdv::print

// The cash register statement on paper ("printStatement"): a header, the statement's sections
// with their rows, and the footer, continued on further pages when it does not fit one.
#pragma once

#include <cstdint>

#include "print/job/json_values.h"
#include "print/layout/page_list.h"

namespace pdv::print {

// The payload: `pontoVenda`, `operador`, `dataHora` (texts printed as they are) and `secoes`, a
// required array of sections, each with `titulo` and `linhas`, an array of rows with `titulo`,
// `valor` and optional `destaque` (true: bold). Drawn in the voucher's width and fonts for
// `paper_width` mm paper. All pages or a failure (missing-value failure without `secoes`).
result<page_plan> plan_statement(const json& statement, std::int64_t paper_width);
// Same, written to page files.
result<page_list> render_statement(const json& statement, std::int64_t paper_width);

}  // namespace pdv::print

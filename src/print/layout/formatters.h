// Printed forms of prices, taxpayer numbers and telephone numbers on tickets and vouchers.
#pragma once

#include <string>
#include <string_view>

#include "print/print_error.h"

namespace pdv::print {

// Reads `text` as an amount of reais ("." decimal point, "," thousands) and answers the printed
// form: "R$1,234.57", "-R$3.00", "R$12.5". More than two decimals round half to even.
// A detailed failure for text that is not such an amount (null, "12,34", "1e21", ".5", ...).
result<std::string> format_money(std::string_view text);

// CPF (000.000.000-00) or CNPJ (00.000.000/0000-00) form of `text`; anything else comes back
// without its ".", "-" and "/".
std::string format_cpf_or_cnpj(std::string_view text);

// "(11) 98765-4321" / "(11) 3456-7890" form of `text`; anything else comes back without its
// "(", ")", spaces and hyphens.
std::string format_phone_number(std::string_view text);

}  // namespace pdv::print

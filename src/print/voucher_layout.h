// Bar voucher pages: one per element of the order's voucherList.
#pragma once

#include <cstdint>
#include <string_view>

#include "print/page_list.h"

namespace pdv::print {

// Renders every voucher of the order payload (JSON text) for `paper_width` mm paper.
// All pages or a failure; nothing is left on disk after a failure.
result<page_list> render_vouchers(std::string_view payload_text, std::int64_t paper_width);
// Same for an order payload already parsed.
result<page_list> render_voucher_order(const json& order, std::int64_t paper_width);

}  // namespace pdv::print

// Ticket pages: one per element of the order's ticketList.
#pragma once

#include <cstdint>
#include <string_view>

#include "print/layout/page_list.h"

namespace pdv::print {

// The lines of one ticket of `order`, checked: the missing-value failure for a required member
// that is absent or of the wrong type, a detailed failure for a price or code that cannot print.
result<record_page> ticket_page(const page_geometry& geometry, const json& order,
                                const json& ticket);

// Renders every ticket of the order payload (JSON text) for `paper_width` mm paper.
// All pages or a failure; nothing is left on disk after a failure.
result<page_list> render_tickets(std::string_view payload_text, std::int64_t paper_width);
// Same for an order payload already parsed.
result<page_list> render_ticket_order(const json& order, std::int64_t paper_width);

}  // namespace pdv::print

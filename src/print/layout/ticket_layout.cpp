/*
 * Works out the lines of one ticket page from top to bottom, placing only the optional ones the
 * ticket has; nothing is drawn here. Both render functions pass ticket_page to the shared page
 * list code, which calls it for the elements of `ticketList`.
 */
#include "print/layout/ticket_layout.h"

#include "print/layout/formatters.h"

namespace pdv::print {

result<record_page> ticket_page(const page_geometry& g, const json& order, const json& ticket) {
  const int r = g.line_step;
  record_page page;
  const json& event = member(ticket, "evento");
  page.title = clean_text(member(event, "nome"));
  page.date_line = clean_text(member(event, "data")) + " às " + clean_text(member(event, "hora"));

  int c = 8 * r + 10;
  if (const json& sector = member(ticket, "setor"); sector.is_object()) {
    page.middle.push_back({c, clean_text(member(sector, "nome"))});
    c = 11 * r + 10;
  }
  if (const json& place = member(ticket, "lugar"); place.is_string()) {
    page.middle.push_back({c, clean_text(place)});
    c += 3 * r;
  }
  if (const json& type = member(ticket, "tipoingresso"); type.is_object()) {
    auto kind = required_string(type, "tipo");
    if (!kind) return kind.error();
    page.middle.push_back({c, clean_text(member(type, "nome"))});
    // A "cortesia" ticket shows no price, so its `valor` is not even parsed and cannot fail the
    // page.
    if (*kind != "cortesia") {
      c += 3 * r;
      auto price = format_money(clean_text(member(ticket, "valor")));
      if (!price) return price.error();
      page.middle.push_back({c, std::move(*price)});
    }
  }
  // On the wide page (r = 30) a ticket with every line has sector at 250, place at 340, type at
  // 430, price at 520 and the QR code at 580.
  page.qr_top = c + 2 * r;
  if (auto ending = fill_record_ending(page, order, ticket, "Ingresso", "quantidade_ingresso");
      !ending)
    return ending.error();
  return page;
}

result<page_list> render_tickets(std::string_view payload_text, std::int64_t paper_width) {
  return render_record_pages(payload_text, paper_width, "ticketList", ticket_page);
}

result<page_list> render_ticket_order(const json& order, std::int64_t paper_width) {
  return render_order_pages(order, paper_width, "ticketList", ticket_page);
}

}  // namespace pdv::print

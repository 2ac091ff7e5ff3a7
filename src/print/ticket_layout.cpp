/*
 * Draws event tickets top to bottom: event lines, optional sector, place and ticket type, then a
 * QR block, an order line and the footer. Both entry points hand draw_ticket to a shared renderer
 * with the "ticketList" key, one from payload text and the other from parsed JSON. Within a
 * ticket, the optional parts move a running vertical position that decides where the QR block
 * starts.
 */
#include "print/ticket_layout.h"

#include "print/formatters.h"
#include "print/page_marks.h"
#include "print/text_drawing.h"

namespace pdv::print {
namespace {

result<page_file> draw_ticket(const page_style& style, const json& order, const json& ticket) {
  const page_geometry& g = style.geometry;
  const font_face& bold = style.fonts.bold;
  const int r = g.line_step;
  canvas page = new_canvas(g.width);

  const json& event = member(ticket, "evento");
  centred_line(page, bold, g.title_size, 10, clean_text(member(event, "nome")));
  centred_line(page, bold, g.small_size, 4 * r + 10,
               clean_text(member(event, "data")) + " às " + clean_text(member(event, "hora")));

  // Position of the next optional line; an absent sector leaves it here. With r = 30 and
  // everything present, sector lands at 250, place at 340, type at 430, price at 520, and the QR
  // block starts at 520 + 60 = 580.
  int c = 8 * r + 10;
  if (const json& sector = member(ticket, "setor"); sector.is_object()) {
    centred_line(page, bold, g.large_size, c, clean_text(member(sector, "nome")));
    c = 11 * r + 10;
  }
  if (const json& place = member(ticket, "lugar"); place.is_string()) {
    centred_line(page, bold, g.large_size, c, clean_text(place));
    c += 3 * r;
  }
  if (const json& type = member(ticket, "tipoingresso"); type.is_object()) {
    auto kind = required_string(type, "tipo");
    if (!kind) return kind.error();
    centred_line(page, bold, g.large_size, c, clean_text(member(type, "nome")));
    // A "cortesia" ticket shows no price and its "valor" is not read, so a bad value there cannot
    // fail the page.
    if (*kind != "cortesia") {
      c += 3 * r;
      auto price = format_money(clean_text(member(ticket, "valor")));
      if (!price) return price.error();
      centred_line(page, bold, g.large_size, c, *price);
    }
  }

  auto code = required_string(ticket, "codigo");
  if (!code) return code.error();
  int qr_top = c + 2 * r;
  auto qr_side = draw_qr_block(page, *code, qr_top);
  if (!qr_side) return qr_side.error();

  std::string order_line = "Pedido: " + raw_text(member(order, "numero")) +
                           " - Ingresso: " + clean_text(member(ticket, "numero")) + " de " +
                           raw_text(member(order, "quantidade_ingresso")) +
                           " - PDV: " + raw_text(member(member(order, "pontovenda"), "id"));
  return finish_with_footer(page, style, qr_top + *qr_side + 20, order_line,
                            member(ticket, "responsavel"), ticket);
}

}  // namespace

result<page_list> render_tickets(std::string_view payload_text, std::int64_t paper_width) {
  return render_record_pages(payload_text, paper_width, "ticketList", draw_ticket);
}

result<page_list> render_ticket_order(const json& order, std::int64_t paper_width) {
  return render_order_pages(order, paper_width, "ticketList", draw_ticket);
}

}  // namespace pdv::print

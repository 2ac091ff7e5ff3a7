/*
 * Draws a voucher page from top to bottom: event, date, product, price, QR code, then an order
 * line with the footer. Both public functions pass the same drawing function to a shared page
 * renderer under the list name "voucherList"; they differ only in taking JSON text or a parsed
 * order. A required field that is missing ends the page with an error instead of a partial
 * voucher.
 */
#include "print/voucher_layout.h"

#include "print/formatters.h"
#include "print/page_marks.h"
#include "print/text_drawing.h"

namespace pdv::print {
namespace {

// Events of these kinds have a date but no time.
bool is_date_only_event(std::int64_t kind) {
  return kind == 6 || kind == 7;
}

result<page_file> draw_voucher(const page_style& style, const json& order, const json& voucher) {
  const page_geometry& g = style.geometry;
  const font_face& bold = style.fonts.bold;
  const int r = g.line_step;
  canvas page = new_canvas(g.width);

  const json& event = member(voucher, "evento");
  centred_line(page, bold, g.title_size, 10, clean_text(member(event, "nome")));
  auto kind = required_integer(event, "tipo");
  if (!kind) return kind.error();
  std::string date_line = clean_text(member(event, "data"));
  if (!is_date_only_event(*kind)) date_line += " às " + clean_text(member(event, "hora"));
  centred_line(page, bold, g.small_size, 4 * r + 10, date_line);

  centred_line(page, bold, g.large_size, 8 * r + 10,
               clean_text(member(member(voucher, "produto"), "nome")));

  const json& value = member(voucher, "valor");
  // Refused rather than read as zero, so a voucher without a value cannot print as a free one.
  if (!value.is_number()) return missing_value();
  std::string price_line = "Cortesia";
  if (value.get<double>() != 0.0) {
    auto price = format_money(clean_text(value));
    if (!price) return price.error();
    price_line = *price;
  }
  centred_line(page, bold, g.large_size, 11 * r + 10, price_line);

  auto code = required_string(voucher, "codigo");
  if (!code) return code.error();
  // Vertical positions are line steps plus 10 dots. With a line step of 30 the date is at 130, the
  // product at 250, the price at 340 and the code at 400.
  int qr_top = 13 * r + 10;
  auto qr_side = draw_qr_block(page, *code, qr_top);
  if (!qr_side) return qr_side.error();

  std::string order_line = "Pedido: " + raw_text(member(order, "numero")) +
                           " - Voucher: " + clean_text(member(voucher, "numero")) + " de " +
                           clean_text(member(order, "quantidade_voucher")) +
                           " - PDV: " + raw_text(member(member(order, "pontovenda"), "id"));
  // The footer follows the drawn size of the code, so a larger code pushes it down instead of
  // overlapping it.
  return finish_with_footer(page, style, qr_top + *qr_side + 20, order_line,
                            member(voucher, "responsavel"), voucher);
}

}  // namespace

result<page_list> render_vouchers(std::string_view payload_text, std::int64_t paper_width) {
  return render_record_pages(payload_text, paper_width, "voucherList", draw_voucher);
}

result<page_list> render_voucher_order(const json& order, std::int64_t paper_width) {
  return render_order_pages(order, paper_width, "voucherList", draw_voucher);
}

}  // namespace pdv::print

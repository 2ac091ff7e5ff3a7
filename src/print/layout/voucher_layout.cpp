/*
 * Lays out one voucher as a record page: title, date line, product and price placed at multiples
 * of the line step, then the QR position and the shared ending. Both render functions hand
 * voucher_page and the voucherList key to the common page renderers.
 */
#include "print/layout/voucher_layout.h"

#include "print/layout/formatters.h"

namespace pdv::print {
namespace {

// Events of these kinds have a date but no time.
bool is_date_only_event(std::int64_t kind) {
  return kind == 6 || kind == 7;
}

}  // namespace

result<record_page> voucher_page(const page_geometry& g, const json& order, const json& voucher) {
  const int r = g.line_step;
  record_page page;
  const json& event = member(voucher, "evento");
  page.title = clean_text(member(event, "nome"));
  // A voucher without an integer kind fails here, since the kind decides whether the date line
  // carries a time.
  auto kind = required_integer(event, "tipo");
  if (!kind) return kind.error();
  page.date_line = clean_text(member(event, "data"));
  if (!is_date_only_event(*kind)) page.date_line += " às " + clean_text(member(event, "hora"));

  // With a line step of 20 the product lands at 170, the price at 230 and the QR code at 270.
  page.middle.push_back({8 * r + 10, clean_text(member(member(voucher, "produto"), "nome"))});
  const json& value = member(voucher, "valor");
  if (!value.is_number()) return missing_value();
  std::string price_line = "Cortesia";
  // Zero prints as the word above and never reaches format_money.
  if (value.get<double>() != 0.0) {
    auto price = format_money(clean_text(value));
    if (!price) return price.error();
    price_line = std::move(*price);
  }
  page.middle.push_back({11 * r + 10, std::move(price_line)});
  page.qr_top = 13 * r + 10;
  if (auto ending = fill_record_ending(page, order, voucher, "Voucher", "quantidade_voucher");
      !ending)
    return ending.error();
  return page;
}

result<page_list> render_vouchers(std::string_view payload_text, std::int64_t paper_width) {
  return render_record_pages(payload_text, paper_width, "voucherList", voucher_page);
}

result<page_list> render_voucher_order(const json& order, std::int64_t paper_width) {
  return render_order_pages(order, paper_width, "voucherList", voucher_page);
}

}  // namespace pdv::print

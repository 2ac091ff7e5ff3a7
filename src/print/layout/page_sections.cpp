#include "print/layout/page_sections.h"

#include <build_config.h>

#include "print/draw/page_file.h"
#include "print/draw/text_drawing.h"
#include "print/layout/formatters.h"
#include "print/layout/page_marks.h"

namespace pdv::print {
namespace {

// A missing document or phone leaves its label alone on the line, not the word null.
std::optional<organiser_lines> organiser_of(const json& organiser) {
  if (!organiser.is_object()) return std::nullopt;
  const json& document = member(organiser, "cnpj");
  const json& phone = member(organiser, "telefone");
  return organiser_lines{
      clean_text(member(organiser, "nome")),
      document.is_null() ? std::string() : format_cpf_or_cnpj(clean_text(document)),
      phone.is_null() ? std::string() : format_phone_number(clean_text(phone))};
}

// The code under the QR, for a gate whose scanner fails: large when it fits the page, otherwise
// the largest size that does, so the page keeps one height whatever the code's length.
void draw_code_line(canvas& page, const font_face& font, int size, int y, std::string_view code) {
  const double width = text_width(font, size, code);
  const int room = page.width - 10;
  if (width > room) size = static_cast<int>(size * room / width);
  centred_line(page, font, size, y, code);
}

}  // namespace

bool is_reprint(const json& record) {
  const json& mark = member(record, "reimpressao");
  return mark.is_string() && mark.get<std::string>() == "sim";
}

status fill_record_ending(record_page& page, const json& order, const json& record,
                          std::string_view item_word, std::string_view quantity_key) {
  auto code = required_string(record, "codigo");
  if (!code) return code.error();
  if (!fits_qr_code(*code)) return detailed_error("Failed to encode the QR code");
  page.code = std::move(*code);
  // The order's quantity is a count whatever JSON type it came as: no quotes on paper.
  page.order_line = "Pedido: " + raw_text(member(order, "numero")) + " - " +
                    std::string(item_word) + ": " + clean_text(member(record, "numero")) + " de " +
                    clean_text(member(order, quantity_key)) +
                    " - PDV: " + raw_text(member(member(order, "pontovenda"), "id"));
  page.organiser = organiser_of(member(record, "responsavel"));
  page.reprint = is_reprint(record);
  return success();
}

decoded_image draw_record_page(const page_style& style, const record_page& content) {
  const page_geometry& g = style.geometry;
  const font_face& bold = style.fonts.bold;
  const int r = g.line_step;
  canvas page = new_canvas(g.width);
  centred_line(page, bold, g.title_size, 10, content.title);
  centred_line(page, bold, g.small_size, 4 * r + 10, content.date_line);
  for (const placed_line& line : content.middle)
    centred_line(page, bold, g.large_size, line.top, line.text);
  // Checked when the page was worked out: the code fits, and the block is always qr_side high.
  draw_qr_block(page, content.code, content.qr_top);

  const int code_line_top = content.qr_top + g.qr_side + 20;
  draw_code_line(page, bold, g.large_size, code_line_top, content.code);

  const int order_line_top = code_line_top + 3 * r;
  centred_line(page, style.fonts.regular, g.body_size, order_line_top, content.order_line);
  int c = order_line_top + 3 * r;
  if (content.organiser) {
    draw_dotted_rule(page, c);
    c += 2 * r;
    left_line(page, bold, g.body_size, c, "DÚVIDAS, RECLAMAÇÕES, REEMBOLSO:");
    c += 3 * r;
    left_line(page, bold, g.body_size, c, content.organiser->name);
    c += 2 * r;
    left_line(page, bold, g.body_size, c, "CNPJ: " + content.organiser->document);
    c += 2 * r;
    left_line(page, bold, g.body_size, c, "Telefone: " + content.organiser->phone);
    c += 4 * r;
  }
  centred_line(page, bold, g.small_size, c, std::string("Bilhera PDV v") + pdv::build::version);
  // Below the footer, so the first print's lines keep their places.
  if (content.reprint) {
    c += 3 * r;
    centred_line(page, bold, g.large_size, c, reprint_mark);
    c += g.large_size - g.small_size;
  }
  return page_picture(page, c + g.bottom_margin);
}

}  // namespace pdv::print

/*
 * Draws the closing part of a page from the top down. One running height, c, moves on after each
 * block, so a missing organiser block leaves no gap and the page is cut to what was drawn.
 */
#include "print/page_sections.h"

#include <build_config.h>

#include "print/formatters.h"
#include "print/page_marks.h"
#include "print/text_drawing.h"

namespace pdv::print {

bool is_reprint(const json& record) {
  // Only this exact lower-case string counts: a boolean true or "SIM" is no reprint.
  const json& mark = member(record, "reimpressao");
  return mark.is_string() && mark.get<std::string>() == "sim";
}

result<page_file> finish_with_footer(canvas& page, const page_style& style, int order_line_top,
                                     const std::string& order_line, const json& organiser,
                                     const json& record) {
  const page_geometry& g = style.geometry;
  const int r = g.line_step;
  centred_line(page, style.fonts.regular, g.body_size, order_line_top, order_line);

  // With the order line at 500 and a line step of 20, c starts at 560; the organiser block adds 13
  // steps, putting the footer at 820 instead.
  int c = order_line_top + 3 * r;
  if (organiser.is_object()) {
    const font_face& bold = style.fonts.bold;
    draw_dotted_rule(page, c);
    c += 2 * r;
    left_line(page, bold, g.body_size, c, "DÚVIDAS, RECLAMAÇÕES, REEMBOLSO:");
    c += 3 * r;
    left_line(page, bold, g.body_size, c, clean_text(member(organiser, "nome")));
    c += 2 * r;
    left_line(page, bold, g.body_size, c,
              "CNPJ: " + format_cpf_or_cnpj(clean_text(member(organiser, "cnpj"))));
    c += 2 * r;
    left_line(page, bold, g.body_size, c,
              "Telefone: " + format_phone_number(clean_text(member(organiser, "telefone"))));
    c += 4 * r;
  }
  centred_line(page, style.fonts.bold, g.small_size, c,
               std::string("Bilhera PDV v") + pdv::build::version);
  // Below the footer, so the first print's lines keep their places.
  if (is_reprint(record)) {
    c += 3 * r;
    centred_line(page, style.fonts.bold, g.large_size, c, reprint_mark);
    // The bottom margin is counted from the top of a small line, so the mark's extra height is
    // added.
    c += g.large_size - g.small_size;
  }
  return finish_page(page, c + g.bottom_margin, style.page_files);
}

}  // namespace pdv::print

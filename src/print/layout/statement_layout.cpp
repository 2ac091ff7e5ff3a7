/*
 * Draws a cash register statement straight on to a page_writer: the header first, then each
 * section in payload order, then the version. Each step draws at the writer's cursor and moves it
 * down, so the order of the calls is the order on paper. The page file variant draws from the same
 * plan.
 */
#include "print/layout/statement_layout.h"

#include <vector>

#include "print/draw/text_drawing.h"
#include "print/layout/page_marks.h"
#include "print/layout/page_sections.h"
#include "print/layout/page_writer.h"

namespace pdv::print {
namespace {

// Text of a member that may be a string (printed as it is) or any other value (its clean text).
std::string text_of(const json& value) {
  return value.is_string() ? value.get<std::string>() : clean_text(value);
}

void draw_section(page_writer& out, const page_style& style, const json& section) {
  const page_geometry& g = style.geometry;
  const int r = g.line_step;
  // The rule and title use 3 * r, and the other 2 * r is what the first row asks for, so a title
  // is not left alone at the foot of a page.
  out.room_for(5 * r);
  draw_dotted_rule(out.page(), out.top());
  out.top() += r;
  left_line(out.page(), style.fonts.bold, g.body_size, out.top(),
            text_of(member(section, "titulo")));
  out.top() += 2 * r;
  const json& rows = member(section, "linhas");
  // A section without an array of rows prints its title alone.
  if (!rows.is_array()) return;
  for (const json& row : rows) {
    out.room_for(2 * r);
    // Only a JSON true gives bold; a 1 or a "true" in quotes stays regular.
    const json& bold = member(row, "destaque");
    const font_face& font =
        bold.is_boolean() && bold.get<bool>() ? style.fonts.bold : style.fonts.regular;
    left_line(out.page(), font, g.small_size, out.top(), text_of(member(row, "titulo")));
    right_line(out.page(), font, g.small_size, out.top(), text_of(member(row, "valor")));
    out.top() += 3 * r / 2;
  }
  out.top() += r;
}

}  // namespace

result<page_plan> plan_statement(const json& statement, std::int64_t paper_width) {
  const json& sections = member(statement, "secoes");
  // Checked before the fonts are loaded, so a payload without sections fails early. An empty array
  // passes and prints just the header and version.
  if (!sections.is_array()) return missing_value();
  auto fonts = load_fonts();
  if (!fonts) return fonts.error();
  const page_style style{*fonts, geometry_for(paper_width)};
  const page_geometry& g = style.geometry;
  const int r = g.line_step;

  page_writer out(style);
  // The header asks for no room because it starts on a fresh page, of which it takes about 8.5 *
  // r.
  centred_line(out.page(), style.fonts.bold, g.large_size, out.top(), "Extrato de caixa");
  out.top() += 3 * r;
  for (const auto& [label, key] :
       {std::pair{"PDV: ", "pontoVenda"}, {"Operador: ", "operador"}, {"Data: ", "dataHora"}}) {
    left_line(out.page(), style.fonts.regular, g.small_size, out.top(),
              label + text_of(member(statement, key)));
    out.top() += 3 * r / 2;
  }
  out.top() += r;
  for (const json& section : sections) draw_section(out, style, section);
  return out.finish_with_version();
}

result<page_list> render_statement(const json& statement, std::int64_t paper_width) {
  auto plan = plan_statement(statement, paper_width);
  if (!plan) return plan.error();
  return write_page_files(*plan);
}

}  // namespace pdv::print

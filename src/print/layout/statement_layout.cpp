/*
 * Lays a cash statement out as one running column that breaks onto new pages. plan_statement draws
 * header, sections and footer through a single page_writer, which owns the current canvas and the
 * next free row. After the header, each block asks room_for first, draws at top() and then
 * advances that row itself. Finished pictures gather in the writer until finish() hands them over,
 * and the plan serves copies of them.
 */
#include "print/layout/statement_layout.h"

#include <build_config.h>

#include <memory>
#include <vector>

#include "print/draw/text_drawing.h"
#include "print/layout/page_marks.h"
#include "print/layout/page_sections.h"

namespace pdv::print {
namespace {

// Text of a member that may be a string (printed as it is) or any other value (its clean text).
std::string text_of(const json& value) {
  return value.is_string() ? value.get<std::string>() : clean_text(value);
}

// Draws lines down a page and moves on to a new page when the next line would not fit.
class page_writer {
 public:
  // Keeps a reference to `style`, which must outlive the writer.
  page_writer(const page_style& style) : m_style(style), m_page(new_canvas(style.geometry.width)) {}

  // Makes room for `height` pixels, finishing the page first when they do not fit.
  status room_for(int height) {
    if (m_top + height <= canvas_height - m_style.geometry.bottom_margin) return success();
    return next_page();
  }
  status next_page() {
    // The picture ends bottom_margin below the current row, so its height follows what was drawn;
    // the row then goes back to 10 for the new canvas.
    m_pages.push_back(page_picture(m_page, m_top + m_style.geometry.bottom_margin));
    m_page = new_canvas(m_style.geometry.width);
    m_top = 10;
    return success();
  }
  canvas& page() { return m_page; }
  int& top() { return m_top; }
  std::vector<decoded_image> finish() {
    // The page in progress is not in m_pages yet, so it is closed here. The writer is spent after
    // the move.
    next_page();
    return std::move(m_pages);
  }

 private:
  const page_style& m_style;
  canvas m_page;
  int m_top = 10;
  std::vector<decoded_image> m_pages;
};

void right_line(canvas& page, const font_face& font, int size, int y, std::string_view text) {
  // Measured first because drawing starts from the left: a text 100 px wide on the 945 px page
  // starts at 840.
  const int width = static_cast<int>(text_width(font, size, text));
  draw_text(page, font, size, page.width - 5 - width, y, text);
}

status draw_section(page_writer& out, const page_style& style, const json& section) {
  const page_geometry& g = style.geometry;
  const int r = g.line_step;
  // The rule's r, the heading's 2r and a first row's 2r make 5r, so a heading is not left at the
  // foot of a page without its first row.
  if (auto room = out.room_for(5 * r); !room) return room;
  draw_dotted_rule(out.page(), out.top());
  out.top() += r;
  left_line(out.page(), style.fonts.bold, g.body_size, out.top(),
            text_of(member(section, "titulo")));
  out.top() += 2 * r;
  const json& rows = member(section, "linhas");
  if (!rows.is_array()) return success();
  for (const json& row : rows) {
    if (auto room = out.room_for(2 * r); !room) return room;
    // Only a JSON true gives bold; the text "true" or the number 1 does not.
    const json& bold = member(row, "destaque");
    const font_face& font =
        bold.is_boolean() && bold.get<bool>() ? style.fonts.bold : style.fonts.regular;
    left_line(out.page(), font, g.small_size, out.top(), text_of(member(row, "titulo")));
    right_line(out.page(), font, g.small_size, out.top(), text_of(member(row, "valor")));
    out.top() += 3 * r / 2;
  }
  out.top() += r;
  return success();
}

}  // namespace

result<page_plan> plan_statement(const json& statement, std::int64_t paper_width) {
  const json& sections = member(statement, "secoes");
  if (!sections.is_array()) return missing_value();
  auto fonts = load_fonts();
  if (!fonts) return fonts.error();
  const page_style style{*fonts, geometry_for(paper_width)};
  const page_geometry& g = style.geometry;
  const int r = g.line_step;

  page_writer out(style);
  centred_line(out.page(), style.fonts.bold, g.large_size, out.top(), "Extrato de caixa");
  out.top() += 3 * r;
  for (const auto& [label, key] :
       {std::pair{"PDV: ", "pontoVenda"}, {"Operador: ", "operador"}, {"Data: ", "dataHora"}}) {
    left_line(out.page(), style.fonts.regular, g.small_size, out.top(),
              label + text_of(member(statement, key)));
    out.top() += 3 * r / 2;
  }
  out.top() += r;
  for (const json& section : sections)
    if (auto drawn = draw_section(out, style, section); !drawn) return drawn.error();
  if (auto room = out.room_for(2 * r); !room) return room.error();
  centred_line(out.page(), style.fonts.bold, g.small_size, out.top(),
               std::string("Bilhera PDV v") + pdv::build::version);
  // finish() ends the page bottom_margin below top(), so the row must first move past the footer
  // text.
  out.top() += 2 * r;
  // A statement is a page or two: drawn whole here, handed out page by page.
  auto pages = std::make_shared<std::vector<decoded_image>>(out.finish());
  // The captured shared pointer keeps the pictures alive after this function returns, and each
  // call copies one, so a page can be asked for again.
  return page_plan{pages->size(),
                   [pages](std::size_t k) -> result<decoded_image> { return (*pages)[k]; }};
}

result<page_list> render_statement(const json& statement, std::int64_t paper_width) {
  auto plan = plan_statement(statement, paper_width);
  if (!plan) return plan.error();
  return write_page_files(*plan);
}

}  // namespace pdv::print

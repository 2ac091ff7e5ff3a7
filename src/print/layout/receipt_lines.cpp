/*
 * Turns a list of receipt lines into drawn pages, or into plain text. For pages, one style and one
 * page_writer serve the whole receipt: draw_line picks the layout by kind, asks the writer for
 * room before drawing, then moves the writer's cursor down. The text form reads the same list
 * without fonts or wrapping.
 */
#include "print/layout/receipt_lines.h"

#include <sstream>

#include "print/draw/text_drawing.h"
#include "print/layout/page_marks.h"
#include "print/layout/page_sections.h"
#include "print/layout/page_writer.h"

namespace pdv::print {
namespace {

constexpr int side_margin = 5;

// Splits `text` at spaces into lines no wider than `width`; a word wider than that stands alone.
std::vector<std::string> wrapped(const font_face& font, int size, int width,
                                 const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word;
  std::string line;
  // Reading by word takes any run of spaces or line breaks as one gap, so a line break inside the
  // text does not reach the paper.
  while (words >> word) {
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && text_width(font, size, longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  // Empty text still gives one empty piece; without it a row with no title would lose its amount,
  // which is drawn beside piece 0.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

void draw_line(page_writer& out, const page_style& style, const receipt_line& line) {
  const page_geometry& g = style.geometry;
  const int r = g.line_step;
  const int usable = g.width - 2 * side_margin;
  switch (line.kind) {
    case receipt_line_kind::title:
      out.room_for(3 * r);
      centred_line(out.page(), style.fonts.bold, g.large_size, out.top(), line.left);
      out.top() += 3 * r;
      return;
    case receipt_line_kind::heading:
      out.room_for(5 * r);
      out.top() += r / 2;
      draw_dotted_rule(out.page(), out.top());
      out.top() += r;
      left_line(out.page(), style.fonts.bold, g.body_size, out.top(), line.left);
      out.top() += 2 * r;
      return;
    case receipt_line_kind::text:
      for (const auto& piece : wrapped(style.fonts.regular, g.small_size, usable, line.left)) {
        // Room is asked for piece by piece, so a long text can run on to the next page.
        out.room_for(2 * r);
        left_line(out.page(), style.fonts.regular, g.small_size, out.top(), piece);
        out.top() += 3 * r / 2;
      }
      return;
    case receipt_line_kind::row:
    case receipt_line_kind::bold_row: {
      const font_face& font =
          line.kind == receipt_line_kind::bold_row ? style.fonts.bold : style.fonts.regular;
      // The amount keeps its place on the first line; a long title wraps beside it.
      const int right = static_cast<int>(text_width(font, g.small_size, line.right));
      // The title gets what the amount leaves, less a gap of 2 * r: with 560 usable, an amount 100
      // wide and r = 12, it wraps at 436.
      const auto pieces = wrapped(font, g.small_size, usable - right - 2 * r, line.left);
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        out.room_for(2 * r);
        left_line(out.page(), font, g.small_size, out.top(), pieces[k]);
        if (k == 0) right_line(out.page(), font, g.small_size, out.top(), line.right);
        out.top() += 3 * r / 2;
      }
      return;
    }
    case receipt_line_kind::signature:
      // Asked for in one go, so the space to sign, the line and the caption stay on one page; they
      // use at most 6 * r of it.
      out.room_for(7 * r);
      out.top() += 4 * r;
      for (int x = 4 * side_margin; x < g.width - 4 * side_margin; ++x) {
        put_black(out.page(), x, out.top());
        put_black(out.page(), x, out.top() + 1);
      }
      out.top() += r / 2;
      centred_line(out.page(), style.fonts.regular, g.small_size, out.top(), line.left);
      out.top() += 3 * r / 2;
      return;
  }
}

}  // namespace

result<page_plan> plan_receipt(const receipt& lines, std::int64_t paper_width) {
  auto fonts = load_fonts();
  if (!fonts) return fonts.error();
  // The writer keeps a reference to the style, so the style must be declared before it and outlive
  // it.
  const page_style style{*fonts, geometry_for(paper_width)};
  const int r = style.geometry.line_step;
  page_writer out(style);
  for (const receipt_line& line : lines) draw_line(out, style, line);
  // Covers the gap of r below and the 2 * r that finish_with_version asks for, so the gap cannot
  // push the version on to another page.
  out.room_for(3 * r);
  out.top() += r;
  return out.finish_with_version();
}

std::string receipt_text(const receipt& lines) {
  std::string text;
  for (const receipt_line& line : lines) {
    text += line.left;
    if (!line.right.empty()) text += "  " + line.right;
    text += '\n';
  }
  return text;
}

}  // namespace pdv::print

/*
 * Tracks one open canvas and a row cursor. Callers ask for room, draw at the cursor and move it
 * down themselves; a page closes when the height asked for would cross the bottom margin.
 * Finishing closes the last page and gives the pictures away, so it comes once, at the end.
 */
#include "print/layout/page_writer.h"

#include <build_config.h>

#include <memory>
#include <string>

#include "print/draw/page_file.h"
#include "print/draw/text_drawing.h"

namespace pdv::print {
namespace {

constexpr int top_margin = 10;

}  // namespace

page_writer::page_writer(const page_style& style)
    : m_style(style), m_page(new_canvas(style.geometry.width)), m_top(top_margin) {}

void page_writer::room_for(int height) {
  if (m_top + height > canvas_height - m_style.geometry.bottom_margin) next_page();
}

void page_writer::next_page() {
  m_pages.push_back(page_picture(m_page, m_top + m_style.geometry.bottom_margin));
  m_page = new_canvas(m_style.geometry.width);
  m_top = top_margin;
}

page_plan page_writer::finish_with_version() {
  const int r = m_style.geometry.line_step;
  room_for(2 * r);
  centred_line(m_page, m_style.fonts.bold, m_style.geometry.small_size, m_top,
               std::string("Bilhera PDV v") + pdv::build::version);
  m_top += 2 * r;
  next_page();
  // The lambda shares ownership, so the pictures outlive the writer.
  auto pages = std::make_shared<std::vector<decoded_image>>(std::move(m_pages));
  return page_plan{pages->size(),
                   [pages](std::size_t k) -> result<decoded_image> { return (*pages)[k]; }};
}

}  // namespace pdv::print

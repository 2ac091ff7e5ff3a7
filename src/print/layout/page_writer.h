// Receipts and statements: lines drawn down a page, moving on to a new page when the next line
// would not fit, with the program's name and version under the last one.
#pragma once

#include <vector>

#include "print/draw/canvas.h"
#include "print/draw/png_io.h"
#include "print/layout/page_list.h"
#include "print/layout/page_sections.h"

namespace pdv::print {

class page_writer {
 public:
  explicit page_writer(const page_style& style);

  // Makes room for `height` pixels, finishing the page first when they do not fit.
  void room_for(int height);
  canvas& page() { return m_page; }
  int& top() { return m_top; }

  // The program's name and version, then every page drawn. A receipt or a statement is a page
  // or two: drawn whole here, handed out page by page.
  page_plan finish_with_version();

 private:
  void next_page();

  const page_style& m_style;
  canvas m_page;
  int m_top;
  std::vector<decoded_image> m_pages;
};

}  // namespace pdv::print

#include "print/page_list.h"

namespace pdv::print {

result<page_list> render_record_pages(std::string_view payload_text, std::int64_t paper_width,
                                      std::string_view list_key, const draw_record_fn& draw) {
  auto order = parse_json(payload_text);
  if (!order) return order.error();
  auto fonts = load_fonts();
  if (!fonts) return fonts.error();
  const page_style style{*fonts, geometry_for(paper_width)};

  const json& records = member(*order, list_key);
  if (!records.is_array()) return missing_value();
  page_list pages;
  pages.reserve(records.size());
  for (const json& record : records) {
    auto page = draw(style, *order, record);
    if (!page) return page.error();  // `pages` deletes its files on the way out
    pages.push_back(std::move(*page));
  }
  return pages;
}

}  // namespace pdv::print

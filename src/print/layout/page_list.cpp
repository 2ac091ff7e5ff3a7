#include "print/layout/page_list.h"

#include <memory>

namespace pdv::print {
namespace {

// Page files of a job stored uncompressed may take this much of the temporary directory at most
// (a wide page is up to 1.9 MB so): writing and reading them back is then about twice as fast.
constexpr std::size_t stored_pages_budget = 32u << 20;

}  // namespace

std::string too_many_pages_text(std::size_t pages) {
  return "A impressão tem " + std::to_string(pages) + " páginas; o máximo é " +
         std::to_string(max_job_pages) + " por vez. Imprima o pedido em partes.";
}

result<page_plan> plan_record_pages(const json& order, std::int64_t paper_width,
                                    std::string_view list_key, const record_page_fn& page_of) {
  auto fonts = load_fonts();
  if (!fonts) return fonts.error();
  const json& records = member(order, list_key);
  if (!records.is_array()) return missing_value();
  if (records.size() > max_job_pages) return plain_error(too_many_pages_text(records.size()));
  const page_geometry geometry = geometry_for(paper_width);
  // The lines of every page are small next to a page's picture: all are worked out (and so
  // checked) before the first page is drawn.
  auto pages = std::make_shared<std::vector<record_page>>();
  pages->reserve(records.size());
  for (const json& record : records) {
    auto page = page_of(geometry, order, record);
    if (!page) return page.error();
    pages->push_back(std::move(*page));
  }
  auto style = std::make_shared<const page_style>(page_style{*fonts, geometry});
  return page_plan{pages->size(), [pages, style](std::size_t k) -> result<decoded_image> {
                     return draw_record_page(*style, (*pages)[k]);
                   }};
}

result<page_list> write_page_files(const page_plan& plan, png_compression compression) {
  page_list files;
  files.reserve(plan.count);
  for (std::size_t k = 0; k < plan.count; ++k) {
    auto picture = plan.draw(k);
    if (!picture) return picture.error();  // `files` deletes the pages already written
    auto file = write_page_file(*picture, compression);
    if (!file) return file.error();
    files.push_back(std::move(*file));
  }
  return files;
}

result<page_list> render_order_pages(const json& order, std::int64_t paper_width,
                                     std::string_view list_key, const record_page_fn& page_of) {
  auto plan = plan_record_pages(order, paper_width, list_key, page_of);
  if (!plan) return plan.error();
  const std::size_t largest_page =
      static_cast<std::size_t>(geometry_for(paper_width).width) * canvas_height;
  return write_page_files(*plan, plan->count * largest_page <= stored_pages_budget
                                     ? png_compression::stored
                                     : png_compression::fast);
}

result<page_list> render_record_pages(std::string_view payload_text, std::int64_t paper_width,
                                      std::string_view list_key, const record_page_fn& page_of) {
  auto order = parse_json(payload_text);
  if (!order) return order.error();
  return render_order_pages(*order, paper_width, list_key, page_of);
}

}  // namespace pdv::print

#include "print/page_list.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace pdv::print {
namespace {

// Pages are independent, so a job draws on two cores; more threads than that gain nothing on
// the terminals this runs on and cost memory (one canvas each).
constexpr std::size_t max_render_threads = 2;

// Page files of a job stored uncompressed may take this much of the temporary directory at most
// (a wide page is up to 1.9 MB so): writing and reading them back is then about twice as fast.
// Larger jobs compress their pages, so that a job of a thousand tickets takes tens of megabytes
// there, not gigabytes.
constexpr std::size_t stored_pages_budget = 32u << 20;

}  // namespace

result<page_list> render_order_pages(const json& order, std::int64_t paper_width,
                                     std::string_view list_key, const draw_record_fn& draw) {
  auto fonts = load_fonts();
  if (!fonts) return fonts.error();
  const json& records = member(order, list_key);
  if (!records.is_array()) return missing_value();
  const std::size_t count = records.size();
  const page_geometry geometry = geometry_for(paper_width);
  const std::size_t largest_page = static_cast<std::size_t>(geometry.width) * canvas_height;
  const page_style style{*fonts, geometry,
                         count * largest_page <= stored_pages_budget ? png_compression::stored
                                                                     : png_compression::fast};
  std::vector<std::optional<result<page_file>>> drawn(count);
  // Records after a failed one need not be drawn: the job fails as a whole.
  std::atomic<std::size_t> first_failure = count;
  std::atomic<std::size_t> next = 0;
  auto draw_some = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < count;) {
      if (k > first_failure.load()) continue;
      drawn[k].emplace(draw(style, order, records[k]));
      if (!drawn[k]->ok()) {
        std::size_t seen = first_failure.load();
        while (k < seen && !first_failure.compare_exchange_weak(seen, k)) {
        }
      }
    }
  };
  const std::size_t helpers = std::min(max_render_threads, count) > 1 ? 1 : 0;
  std::vector<std::jthread> threads;
  for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(draw_some);
  draw_some();
  threads.clear();  // joins

  if (std::size_t failed = first_failure.load(); failed < count)
    return drawn[failed]->error();  // `drawn` deletes every page file on the way out
  page_list pages;
  pages.reserve(count);
  for (auto& page : drawn) pages.push_back(std::move(**page));
  return pages;
}

result<page_list> render_record_pages(std::string_view payload_text, std::int64_t paper_width,
                                      std::string_view list_key, const draw_record_fn& draw) {
  auto order = parse_json(payload_text);
  if (!order) return order.error();
  return render_order_pages(*order, paper_width, list_key, draw);
}

}  // namespace pdv::print

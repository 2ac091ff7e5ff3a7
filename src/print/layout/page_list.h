// One page per record of an order payload's list: checked as a whole first, then drawn one page
// at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "print/draw/page_file.h"
#include "print/layout/page_sections.h"

namespace pdv::print {

// Most pages one job may have: a sale of a few thousand tickets prints, a runaway list does not.
inline constexpr std::size_t max_job_pages = 5000;
// Answer to a job of more pages than that.
std::string too_many_pages_text(std::size_t pages);

// A job's pages, checked and ready to be drawn in any order, each when it is needed.
struct page_plan {
  std::size_t count = 0;
  // Draws page k (0-based, below count); safe to call from several threads at once.
  std::function<result<decoded_image>(std::size_t)> draw;
};

using record_page_fn =
    std::function<result<record_page>(const page_geometry&, const json& order, const json& record)>;

// Loads the fonts and works out the page of every element of the array member `list_key` of
// `order` before drawing any: the failure of the first record in list order that cannot print,
// too_many_pages_text beyond max_job_pages.
result<page_plan> plan_record_pages(const json& order, std::int64_t paper_width,
                                    std::string_view list_key, const record_page_fn& page_of);

using page_list = std::vector<page_file>;

// Every page of `plan` drawn and written to page files, in order (benches and tests look at them).
// All or nothing.
result<page_list> write_page_files(const page_plan& plan,
                                   png_compression compression = png_compression::fast);

// plan_record_pages then write_page_files.
result<page_list> render_order_pages(const json& order, std::int64_t paper_width,
                                     std::string_view list_key, const record_page_fn& page_of);

// Same, parsing `payload_text` first.
result<page_list> render_record_pages(std::string_view payload_text, std::int64_t paper_width,
                                      std::string_view list_key, const record_page_fn& page_of);

}  // namespace pdv::print

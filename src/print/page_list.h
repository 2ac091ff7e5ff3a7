// Rendering one page per record of an order payload's list.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "print/page_file.h"
#include "print/page_sections.h"

namespace pdv::print {

using page_list = std::vector<page_file>;
using draw_record_fn =
    std::function<result<page_file>(const page_style&, const json& order, const json& record)>;

// Loads the fonts once and draws `draw` for each element of the array member `list_key` of
// `order`, answering the pages in list order. Pages are drawn on up to two threads (`draw` must
// be safe to call concurrently). All or nothing: on a failure the pages already made are deleted
// and the failure of the first failing record in list order is answered.
result<page_list> render_order_pages(const json& order, std::int64_t paper_width,
                                     std::string_view list_key, const draw_record_fn& draw);

// Same, parsing `payload_text` first.
result<page_list> render_record_pages(std::string_view payload_text, std::int64_t paper_width,
                                      std::string_view list_key, const draw_record_fn& draw);

}  // namespace pdv::print

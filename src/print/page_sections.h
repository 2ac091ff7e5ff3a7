// Drawing shared by ticket and voucher pages: the order line, organiser block and footer.
#pragma once

#include <string>

#include "print/canvas.h"
#include "print/fonts.h"
#include "print/json_values.h"
#include "print/page_file.h"
#include "print/page_geometry.h"

namespace pdv::print {

// What every page of one render call shares.
struct page_style {
  font_set fonts;
  page_geometry geometry;
  png_compression page_files = png_compression::fast;  // how the page files are written
};

// Draws the order line at `top`, then the organiser block when `organiser` is an object, then the
// footer, then the reprint mark when `record` is a reprint; answers the finished page with the
// bottom margin below the last line.
result<page_file> finish_with_footer(canvas& page, const page_style& style, int order_line_top,
                                     const std::string& order_line, const json& organiser,
                                     const json& record = nullptr);

// What a reprinted ticket or voucher (`reimpressao` "sim") shows, so a gate can tell it apart.
inline constexpr const char* reprint_mark = "2ª VIA";
bool is_reprint(const json& record);

}  // namespace pdv::print

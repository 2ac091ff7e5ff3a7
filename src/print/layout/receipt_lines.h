// Receipts of the counter (refunds, cash slips, the closing report): lines one under the other,
// in the voucher's width and fonts, continued on further pages when they do not fit one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "print/layout/page_list.h"

namespace pdv::print {

enum class receipt_line_kind {
  title,      // large, bold, centred
  heading,    // a dotted rule, then a bold section title
  text,       // small, left, wrapped at the page's width
  row,        // small: `left` at the left margin, `right` against the right one
  bold_row,   // the same in bold (totals)
  signature,  // room to sign, a line across, and `left` centred under it
};

struct receipt_line {
  receipt_line_kind kind = receipt_line_kind::text;
  std::string left;
  std::string right;
};

using receipt = std::vector<receipt_line>;

// Every page of `lines` on `paper_width` mm paper, with the program's name and version as the
// last line. A failure only when the fonts cannot be loaded.
result<page_plan> plan_receipt(const receipt& lines, std::int64_t paper_width);

// The texts of `lines` as the page shows them, one line each (rows as "left  right"): what the
// pages say, for the support log and for tests that read a page back.
std::string receipt_text(const receipt& lines);

}  // namespace pdv::print

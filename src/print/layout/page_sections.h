// What ticket and voucher pages share: the page's lines worked out from the order (checked before
// anything is drawn), and one drawing of them: title, date line, the middle lines, QR code,
// code in letters under it, order line, organiser block, footer and reprint mark.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/draw/canvas.h"
#include "print/draw/fonts.h"
#include "print/draw/png_io.h"
#include "print/job/json_values.h"
#include "print/layout/page_geometry.h"

namespace pdv::print {

// What every page of one render call shares.
struct page_style {
  font_set fonts;
  page_geometry geometry;
};

// A large bold centred line and its row.
struct placed_line {
  int top = 0;
  std::string text;
};

// The organiser block's texts ("DÚVIDAS, RECLAMAÇÕES, REEMBOLSO:" above them).
struct organiser_lines {
  std::string name;
  std::string document;  // after "CNPJ: "
  std::string phone;     // after "Telefone: "
};

// Everything one ticket or voucher page shows, as checked text.
struct record_page {
  std::string title;
  std::string date_line;
  std::vector<placed_line> middle;  // sector, place, type, price or product, price
  int qr_top = 0;
  std::string code;
  std::string order_line;
  std::optional<organiser_lines> organiser;
  bool reprint = false;
};

// The lines a record's page ends with, shared by tickets and vouchers: `code` (required
// string, fitting a QR code), the order line ("Pedido: 987 - Ingresso: 1 de 3 - PDV: 4", with
// `item_word` and the order's `quantity_key`), the organiser of `responsavel` and the reprint
// mark. The missing-value failure when `codigo` is not a string; a detailed failure when it does
// not fit a QR code.
status fill_record_ending(record_page& page, const json& order, const json& record,
                          std::string_view item_word, std::string_view quantity_key);

// Draws `page` on a new canvas in `style`; answers the finished page picture.
decoded_image draw_record_page(const page_style& style, const record_page& page);

// What a reprinted ticket or voucher (`reimpressao` "sim") shows, so a gate can tell it apart.
inline constexpr const char* reprint_mark = "2ª VIA";
bool is_reprint(const json& record);

}  // namespace pdv::print

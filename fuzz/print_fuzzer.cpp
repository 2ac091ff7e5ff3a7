// libFuzzer target over the print job parser, the ticket and voucher renderers, the PNG reader
// and raster stage, and the money formatter. The first byte picks the stage; the rest is input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "print/draw/raster.h"
#include "print/job/print_job.h"
#include "print/layout/formatters.h"
#include "print/layout/ticket_layout.h"
#include "print/layout/voucher_layout.h"
#include "print/delivery/page_sending.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  using namespace pdv::print;
  const std::uint8_t stage = data[0];
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::int64_t paper_width = (stage & 0x80) ? 58 : 80;
  switch (stage & 0x07) {
    case 0:
      (void)parse_print_job(input);
      (void)parse_test_print_job(input);
      break;
    case 1:
      (void)render_tickets(input, paper_width);
      break;
    case 2:
      (void)render_vouchers(input, paper_width);
      break;
    case 3:
      if (auto image = decode_png(data + 1, size - 1)) (void)rasterise(*image);
      break;
    default:
      (void)format_money(input);
      (void)format_cpf_or_cnpj(input);
      (void)format_phone_number(input);
      break;
  }
  return 0;
}

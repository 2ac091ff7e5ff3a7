#include "print/page_sending.h"

namespace pdv::print {

result<raster_image> raster_from_file(const std::string& path) {
  auto image = read_png_file(path);
  if (!image) return image.error();
  return rasterise(*image);
}

status send_pages(tcp_printer_connection& connection, page_list pages) {
  if (pages.empty()) return success();
  escpos_encoder queue;
  for (std::size_t k = 0; k < pages.size(); ++k) {
    queue.justify(justification::centre).cancel();
    auto raster = raster_from_file(pages[k].path());
    // A page lost on the way would print short while the operator is told all is well.
    if (!raster) return plain_error(unreadable_page_text);
    queue.raster(*raster);
    if (k + 1 < pages.size())
      queue.cut(cut_kind::partial_after_feed).feed(1);
    else
      queue.cut(cut_kind::full_after_feed);
    pages[k].remove();
  }
  return connection.write_all(queue.bytes());
}

}  // namespace pdv::print

// Pages as printer bytes: each page a centred raster picture, cuts between them. A print sends
// them page by page (page_bytes); page files written out can still go as one queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "print/escpos/escpos_encoder.h"
#include "print/layout/page_list.h"
#include "print/transport/printer_connection.h"

namespace pdv::print {

// Rows of one GS v 0 band of a full-width page.
inline constexpr int full_width_band_rows = 255;

// A whole job's bytes, and where each page's bytes end in them (for progress).
struct queued_job {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> page_ends;
};

// The bytes of one page of a job: ESC a 1, CAN, the picture (as bands of at most
// full_width_band_rows rows with `fit.full_width`), then GS V 65 1 + ESC d 1 when more pages
// follow, GS V 65 0 after the `last`.
std::vector<std::uint8_t> page_bytes(const raster_image& picture, raster_fit fit, bool last);

// Queues `pages` in order (ESC a 1, CAN, GS v 0; GS V 65 1 + ESC d 1 between pages; GS V 65 0
// after the last), deleting each page file once queued. With `fit.full_width` each picture goes
// as bands of at most full_width_band_rows rows. Fails when a page cannot be read back.
result<queued_job> queue_pages(page_list pages, raster_fit fit = {});

// queue_pages, then writes the whole queue to `connection`. An empty list writes nothing. Fails,
// having written nothing, when a page cannot be read back; fails when the write does, or the
// printer does not take every byte (printer_connection::finish).
status send_pages(printer_connection& connection, page_list pages);

// The raster picture of the PNG file at `path`, fitted to the printer. Page files of this
// process are read with png_checks::skip.
result<raster_image> raster_from_file(const std::string& path,
                                      png_checks checks = png_checks::verify, raster_fit fit = {});

}  // namespace pdv::print

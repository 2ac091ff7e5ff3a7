#include "print/delivery/page_sending.h"

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace pdv::print {

result<raster_image> raster_from_file(const std::string& path, png_checks checks, raster_fit fit) {
  auto image = read_png_file(path, checks);
  if (!image) return image.error();
  return rasterise(*image, fit);
}

std::vector<std::uint8_t> page_bytes(const raster_image& picture, raster_fit fit, bool last) {
  escpos_encoder queue;
  queue.justify(justification::centre).cancel();
  if (fit.full_width > 0)
    queue.raster_bands(picture, full_width_band_rows);
  else
    queue.raster(picture);
  if (last)
    queue.cut(cut_kind::full_after_feed);
  else
    queue.cut(cut_kind::partial_after_feed).feed(1);
  return queue.bytes();
}

result<queued_job> queue_pages(page_list pages, raster_fit fit) {
  queued_job job;
  if (pages.empty()) return job;
  // Reading a page back is most of the work here, and pages are independent: two threads read
  // them, then the queue is built in page order.
  std::vector<std::optional<result<raster_image>>> rasters(pages.size());
  std::atomic<std::size_t> next = 0;
  auto read_some = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < pages.size();)
      rasters[k].emplace(raster_from_file(pages[k].path(), png_checks::skip, fit));
  };
  {
    std::vector<std::jthread> helpers;
    if (pages.size() > 1) helpers.emplace_back(read_some);
    read_some();
  }
  for (std::size_t k = 0; k < pages.size(); ++k) {
    // A page lost on the way would print short while the operator is told all is well.
    if (!rasters[k]->ok()) return failure(failure_cause::unreadable_page);
    auto bytes = page_bytes(**rasters[k], fit, k + 1 == pages.size());
    job.bytes.insert(job.bytes.end(), bytes.begin(), bytes.end());
    job.page_ends.push_back(job.bytes.size());
    pages[k].remove();
  }
  return job;
}

status send_pages(printer_connection& connection, page_list pages) {
  auto job = queue_pages(std::move(pages));
  if (!job) return job.error();
  if (job->bytes.empty()) return success();
  if (auto written = connection.write_all(job->bytes); !written) return written;
  return connection.finish();
}

}  // namespace pdv::print

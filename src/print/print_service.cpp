#include "print/print_service.h"

#include <exception>

#include "print/answer_text.h"
#include "print/page_sending.h"
#include "print/print_job.h"
#include "print/test_image.h"
#include "print/ticket_layout.h"
#include "print/voucher_layout.h"

namespace pdv::print {
namespace {

// Where the test page's picture is looked for first, relative to the working directory; a
// terminal started from its menu entry has another working directory and prints the copy built
// into the program instead.
constexpr const char* test_image_path = "./src/assets/images/check.png";

print_error network_only_refusal() {
  return detailed_error(
      "error: \"O MacOS só tem suporte a impressora térmica com conexão de rede\" }");
}

result<page_list> render_job_pages(const print_job& job) {
  if (job.action == "printTicket") return render_ticket_order(job.payload, job.paper_width);
  if (job.action == "printVoucher") return render_voucher_order(job.payload, job.paper_width);
  return page_list{};
}

tcp_printer_connection::options connection_options(std::stop_token stop) {
  tcp_printer_connection::options options;
  options.stop = std::move(stop);
  return options;
}

status run_print(std::string_view payload, std::stop_token stop) {
  auto job = parse_print_job(payload);
  if (!job) return job.error();
  // Every page exists before the printer is contacted, so a bad job sends nothing.
  auto pages = render_job_pages(*job);
  if (!pages) return pages.error();
  if (job->printer.connection_type != network_connection) return network_only_refusal();
  if (stop.stop_requested()) return plain_error(cancelled_text);
  auto connection =
      tcp_printer_connection::open(job->printer.connection_address, connection_options(stop));
  if (!connection) return connection.error();
  return send_pages(*connection, std::move(*pages));
}

result<raster_image> test_picture() {
  if (auto from_disk = raster_from_file(test_image_path)) return from_disk;
  auto built_in = decode_png(test_image_png().data(), test_image_png().size());
  if (!built_in) return built_in.error();
  return rasterise(*built_in);
}

status run_print_test(std::string_view payload, std::stop_token stop) {
  auto job = parse_test_print_job(payload);
  if (!job) return job.error();
  if (job->printer.connection_type != network_connection) return network_only_refusal();
  auto connection =
      tcp_printer_connection::open(job->printer.connection_address, connection_options(stop));
  if (!connection) return connection.error();

  escpos_encoder queue;
  queue.justify(justification::centre).cancel();
  // The picture is optional: without it the page still shows the text.
  if (auto picture = test_picture()) queue.raster(*picture);
  queue.justify(justification::left).text(job->text).feed(1);
  queue.feed(1).feed(1).cut(cut_kind::full_after_feed);
  if (auto written = connection->write_all(queue.bytes()); !written) return written;
  return connection->finish();
}

// Nothing may escape to the bridge: any stray exception becomes the generic answer.
template <typename Operation>
std::string answer_of(Operation operation, std::string_view payload, std::stop_token stop) {
  try {
    return answer_text(operation(payload, std::move(stop)));
  } catch (const std::exception&) {
    return answer_text(print_error{error_kind::other, {}});
  } catch (...) {
    return answer_text(print_error{error_kind::other, {}});
  }
}

}  // namespace

std::string print(std::string_view payload, std::stop_token stop) {
  return answer_of(run_print, payload, std::move(stop));
}

std::string print_test(std::string_view payload, std::stop_token stop) {
  return answer_of(run_print_test, payload, std::move(stop));
}

}  // namespace pdv::print

#include "print/print_service.h"

#include <exception>

#include "print/answer_text.h"
#include "print/job_delivery.h"
#include "print/page_sending.h"
#include "print/print_job.h"
#include "print/printer_status.h"
#include "print/statement_layout.h"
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
  if (job.action == "printStatement") return render_statement(job.payload, job.paper_width);
  return page_list{};
}

tcp_printer_connection::options connection_options(std::stop_token stop) {
  tcp_printer_connection::options options;
  options.stop = std::move(stop);
  return options;
}

raster_fit fit_of(const print_job& job) {
  if (!job.printer.full_width) return {};
  return raster_fit{printable_width_for(job.paper_width)};
}

result<raster_image> test_picture() {
  if (auto from_disk = raster_from_file(test_image_path)) return from_disk;
  auto built_in = decode_png(test_image_png().data(), test_image_png().size());
  if (!built_in) return built_in.error();
  return rasterise(*built_in);
}

queued_job test_page(const test_print_job& job) {
  escpos_encoder queue;
  queue.justify(justification::centre).cancel();
  // The picture is optional: without it the page still shows the text.
  if (auto picture = test_picture()) queue.raster(*picture);
  queue.justify(justification::left).text(job.text).feed(1);
  queue.feed(1).feed(1).cut(cut_kind::full_after_feed);
  return queued_job{queue.bytes(), {queue.bytes().size()}};
}

std::string answer_with_warning(const result<std::string>& outcome) {
  if (!outcome) return answer_text(outcome.error());
  if (outcome->empty()) return "OK";
  return std::string("OK") + warning_separator + *outcome;
}

// Nothing may escape to the bridge: any stray exception becomes the generic answer.
template <typename Operation>
std::string answer_of(Operation operation) {
  try {
    return answer_with_warning(operation());
  } catch (const std::exception&) {
    return answer_text(print_error{error_kind::other, {}});
  } catch (...) {
    return answer_text(print_error{error_kind::other, {}});
  }
}

// Ends the progress report whichever way the job ends.
struct progress_scope {
  progress_board& board;
  ~progress_scope() { board.end(); }
};

}  // namespace

std::string print_service::print(std::string_view payload, std::stop_token stop) {
  return answer_of([&]() -> result<std::string> {
    auto job = parse_print_job(payload);
    if (!job) return job.error();
    // Every page exists before the printer is contacted, so a bad job sends nothing.
    auto pages = render_job_pages(*job);
    if (!pages) return pages.error();
    if (job->printer.connection_type != network_connection) return network_only_refusal();
    if (stop.stop_requested()) return plain_error(cancelled_text);
    const std::string& address = job->printer.connection_address;
    auto connection = tcp_printer_connection::open(address, connection_options(stop));
    if (!connection) return connection.error();
    auto queued = queue_pages(std::move(*pages), fit_of(*job));
    if (!queued) return queued.error();
    // A job with nothing to print sends no byte, not even a status request.
    if (queued->bytes.empty()) return std::string();

    delivery_context context{m_silent, address, {}};
    progress_scope scope{m_progress};
    if (queued->page_ends.size() > progress_min_pages) {
      m_progress.start(queued->page_ends.size());
      context.pages_taken = [this](std::size_t pages) { m_progress.pages_taken(pages); };
    }
    return deliver_job(*connection, *queued, context);
  });
}

std::string print_service::print_test(std::string_view payload, std::stop_token stop) {
  return answer_of([&]() -> result<std::string> {
    auto job = parse_test_print_job(payload);
    if (!job) return job.error();
    if (job->printer.connection_type != network_connection) return network_only_refusal();
    const std::string& address = job->printer.connection_address;
    auto connection = tcp_printer_connection::open(address, connection_options(stop));
    if (!connection) return connection.error();
    return deliver_job(*connection, test_page(*job), {m_silent, address, {}});
  });
}

std::string print_service::check_printer(const std::string& address, std::stop_token stop) {
  try {
    auto connection = tcp_printer_connection::open(address, connection_options(std::move(stop)));
    if (!connection) return std::string(state_name(printer_state::unreachable));
    auto answers = ask_status(*connection);
    if (!answers) return std::string(state_name(printer_state::unreachable));
    if (!*answers) {
      m_silent.remember(address);
      return std::string(state_name(printer_state::no_status));
    }
    m_silent.forget(address);
    return std::string(state_name(state_of(**answers)));
  } catch (...) {
    return std::string(state_name(printer_state::unreachable));
  }
}

std::string print(std::string_view payload, std::stop_token stop) {
  print_service service;
  return service.print(payload, std::move(stop));
}

std::string print_test(std::string_view payload, std::stop_token stop) {
  print_service service;
  return service.print_test(payload, std::move(stop));
}

}  // namespace pdv::print

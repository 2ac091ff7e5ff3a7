#include "print/print_service.h"

#include <exception>

#include "print/answer_text.h"
#include "print/cash_drawer.h"
#include "print/delivery/job_delivery.h"
#include "print/delivery/page_sending.h"
#include "print/delivery/process_confirmation.h"
#include "print/escpos/printer_status.h"
#include "print/job/json_values.h"
#include "print/job/print_job.h"
#include "print/layout/cash_slip_layout.h"
#include "print/layout/closing_report_layout.h"
#include "print/layout/refund_receipt_layout.h"
#include "print/layout/statement_layout.h"
#include "print/layout/test_image.h"
#include "print/layout/ticket_layout.h"
#include "print/layout/voucher_layout.h"
#include "print/page_stream.h"
#include "print/transport/open_connection.h"

namespace pdv::print {
namespace {

// Where the test page's picture is looked for first, relative to the working directory; a
// terminal started from its menu entry has another working directory and prints the copy built
// into the program instead.
constexpr const char* test_image_path = "./src/assets/images/check.png";

// The job's pages, every one checked before any is drawn.
result<page_plan> plan_job_pages(const print_job& job) {
  if (job.action == "printTicket")
    return plan_record_pages(job.payload, job.paper_width, "ticketList", ticket_page);
  if (job.action == "printVoucher")
    return plan_record_pages(job.payload, job.paper_width, "voucherList", voucher_page);
  if (job.action == "printStatement") return plan_statement(job.payload, job.paper_width);
  if (job.action == "printRefund") return plan_refund_receipt(job.payload, job.paper_width);
  if (job.action == "printClosing") return plan_closing_report(job.payload, job.paper_width);
  if (job.action == "printCashSlip") return plan_cash_slip(job.payload, job.paper_width);
  return page_plan{};
}

// Page k's printer bytes: drawn, fitted and encoded on one of the stream's threads.
page_bytes_fn page_maker(const page_plan& plan, raster_fit fit) {
  return [&plan, fit](std::size_t k) -> result<std::vector<std::uint8_t>> {
    auto picture = plan.draw(k);
    if (!picture) return picture.error();
    return page_bytes(rasterise(*picture, fit), fit, k + 1 == plan.count);
  };
}

connection_options options_with(std::stop_token stop) {
  connection_options options;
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

std::vector<std::uint8_t> test_page(const test_print_job& job) {
  escpos_encoder queue;
  queue.justify(justification::centre).cancel();
  // The picture is optional: without it the page still shows the text.
  if (auto picture = test_picture()) queue.raster(*picture);
  queue.justify(justification::left).text(job.text).feed(1);
  queue.feed(1).feed(1).cut(cut_kind::full_after_feed);
  return queue.bytes();
}

std::string answer_with_warning(const result<delivery_report>& outcome) {
  if (!outcome) return answer_text(outcome.error());
  if (!outcome->paper_low) return "OK";
  return std::string("OK") + warning_separator + paper_low_text;
}

// Nothing may escape to the bridge: any stray exception becomes the generic answer.
template <typename Operation>
std::string answer_of(Operation operation) {
  try {
    return answer_with_warning(operation());
  } catch (const std::exception&) {
    return answer_text(print_error{});
  } catch (...) {
    return answer_text(print_error{});
  }
}

// Ends the progress report whichever way the job ends.
struct progress_scope {
  progress_board& board;
  ~progress_scope() { board.end(); }
};

}  // namespace

std::string print_service::print(std::string_view payload, std::stop_token stop,
                                 const print_hooks& hooks) {
  auto document = parse_json(payload);
  if (!document) return answer_text(document.error());
  return print_parsed(std::move(*document), std::move(stop), hooks);
}

std::string print_service::print_parsed(json document, std::stop_token stop,
                                        const print_hooks& hooks) {
  return answer_of([&]() -> result<delivery_report> {
    auto job = parse_print_document(std::move(document));
    if (!job) return job.error();
    // Every page is checked before the printer is contacted, so a bad job sends nothing; the
    // pages are drawn as they are sent.
    auto plan = plan_job_pages(*job);
    if (!plan) return plan.error();
    if (job->first_page > plan->count && (job->first_page_given || plan->count > 0))
      return plain_error(first_page_beyond_text(job->first_page, plan->count));
    if (stop.stop_requested()) return failure(failure_cause::cancelled);
    // The first pages are drawn while the printer is reached and asked its status.
    page_stream stream(job->first_page - 1, plan->count, page_maker(*plan, fit_of(*job)));
    auto connection = open_printer_connection(job->printer, options_with(stop));
    if (!connection) return connection.error();
    // A job with nothing to print sends no byte, not even a status request.
    if (plan->count == 0) return delivery_report{};

    outgoing_pages pages{plan->count, job->first_page - 1, [&stream] { return stream.next(); }};
    delivery_context context{m_silent, job->printer.connection_address, hooks, {}};
    context.confirms = confirms_processing(job->printer.model);
    // A cash sale's drawer opens while its pages print.
    if (job->printer.open_drawer) context.preamble.assign(drawer_pulse.begin(), drawer_pulse.end());
    progress_scope scope{m_progress};
    if (plan->count > progress_min_pages) {
      m_progress.start(plan->count);
      m_progress.pages_taken(pages.first);
      context.hooks.pages_taken = [this, &hooks](std::size_t taken) {
        m_progress.pages_taken(taken);
        if (hooks.pages_taken) hooks.pages_taken(taken);
      };
    }
    auto delivered = deliver_job(**connection, pages, context);
    if (!delivered && hooks.failed) hooks.failed(delivered.error().cause);
    return delivered;
  });
}

std::string print_service::print_test(std::string_view payload, std::stop_token stop) {
  auto document = parse_json(payload);
  if (!document) return answer_text(document.error());
  return print_test_parsed(*document, std::move(stop));
}

std::string print_service::print_test_parsed(const json& document, std::stop_token stop) {
  return answer_of([&]() -> result<delivery_report> {
    auto job = parse_test_print_document(document);
    if (!job) return job.error();
    auto connection = open_printer_connection(job->printer, options_with(stop));
    if (!connection) return connection.error();
    outgoing_pages page{1, 0, [bytes = test_page(*job)]() mutable {
                          return result<std::vector<std::uint8_t>>(std::move(bytes));
                        }};
    return deliver_job(**connection, page, {m_silent, job->printer.connection_address, {}, {}});
  });
}

std::string print_service::check_printer(const std::string& address, std::stop_token stop) {
  printer_descriptor printer;
  printer.connection_type = network_connection;
  printer.connection_address = address;
  return check_printer(printer, std::move(stop));
}

std::string print_service::check_printer(const printer_descriptor& printer, std::stop_token stop) {
  const std::string& address = printer.connection_address;
  try {
    auto connection = open_printer_connection(printer, options_with(std::move(stop)));
    if (!connection) return std::string(state_name(printer_state::unreachable));
    auto answers = ask_status(**connection);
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

std::string print(std::string_view payload, std::stop_token stop, const print_hooks& hooks) {
  print_service service;
  return service.print(payload, std::move(stop), hooks);
}

std::string print_test(std::string_view payload, std::stop_token stop) {
  print_service service;
  return service.print_test(payload, std::move(stop));
}

}  // namespace pdv::print

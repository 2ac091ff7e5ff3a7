/*
 * Asks an ESC/POS printer for its real-time status one byte at a time and turns the answers into a
 * single state, its name or the failure that refuses a print. ask_status() collects the three
 * answers that state_of() ranks; ask_offline_cause() asks once more after a job. That later
 * question depends on two figures the caller keeps: the requests status_requests_in() counted in
 * the job, and the connection's received bytes from when the job started.
 */
#include "print/escpos/printer_status.h"

#include "print/delivery/byte_exchange.h"
#include "print/escpos/escpos_encoder.h"

namespace pdv::print {
namespace {

constexpr std::uint8_t offline_bit = 0x08;     // DLE EOT 1
constexpr std::uint8_t cover_open_bit = 0x04;  // DLE EOT 2
constexpr std::uint8_t error_bit = 0x40;       // DLE EOT 2
constexpr std::uint8_t paper_near_end = 0x0C;  // DLE EOT 4, bits 2-3
constexpr std::uint8_t paper_end = 0x60;       // DLE EOT 4, bits 5-6

result<std::optional<std::uint8_t>> ask(printer_connection& connection, std::uint8_t n,
                                        std::chrono::milliseconds bound, std::size_t skip,
                                        std::chrono::milliseconds settle = {}) {
  escpos_encoder request;
  request.status_request(n);
  return request_byte(connection, request.bytes(), bound, skip, settle);
}

}  // namespace

printer_state state_of(const status_answers& a) {
  // The order ranks the states: a stopped printer can report itself offline as well, so paper and
  // cover are tested before the offline bit. With printer 0x1A and offline_cause 0x32 the result
  // is paper_out, not failed; three untouched 0x12 bytes match no mask and give ready.
  if (stopped_by_paper_end(a.offline_cause) || (a.paper_sensor & paper_end) != 0)
    return printer_state::paper_out;
  if ((a.offline_cause & cover_open_bit) != 0) return printer_state::cover_open;
  if ((a.printer & offline_bit) != 0 || (a.offline_cause & error_bit) != 0)
    return printer_state::failed;
  if ((a.paper_sensor & paper_near_end) != 0) return printer_state::paper_low;
  return printer_state::ready;
}

std::string_view state_name(printer_state state) {
  switch (state) {
    case printer_state::ready:
      return "ready";
    case printer_state::paper_low:
      return "paper_low";
    case printer_state::paper_out:
      return "paper_out";
    case printer_state::cover_open:
      return "cover_open";
    case printer_state::failed:
      return "error";
    case printer_state::no_status:
      return "no_status";
    case printer_state::unreachable:
      return "unreachable";
  }
  return "error";
}

failure_cause refusal_cause(printer_state state) {
  switch (state) {
    case printer_state::paper_out:
      return failure_cause::paper_out;
    case printer_state::cover_open:
      return failure_cause::cover_open;
    case printer_state::failed:
      return failure_cause::printer_failed;
    // no_status and unreachable land here beside ready and paper_low, so none by itself does not
    // mean that the printer answered.
    default:
      return failure_cause::none;
  }
}

std::size_t status_requests_in(std::span<const std::uint8_t> bytes) {
  std::size_t found = 0;
  for (std::size_t k = 2; k < bytes.size(); ++k) {
    // `k` is the last of the three bytes looked at, so spans under three bytes count 0; 10 04 01
    // 10 04 02 matches at k = 2 and k = 5, giving 2.
    if (bytes[k - 2] == 0x10 && bytes[k - 1] == 0x04 && bytes[k] >= 1 && bytes[k] <= 4) {
      ++found;
      k += 2;  // a request's own bytes start no other
    }
  }
  return found;
}

result<std::optional<status_answers>> ask_status(printer_connection& connection,
                                                 std::chrono::milliseconds bound) {
  status_answers answers;
  std::uint8_t* slots[] = {&answers.printer, &answers.offline_cause, &answers.paper_sensor};
  const std::uint8_t requests[] = {1, 2, 4};
  for (int k = 0; k < 3; ++k) {
    auto answer = ask(connection, requests[k], bound, 0);
    if (!answer) return answer.error();
    // One unanswered request discards the earlier answers too, so a default 0x12 is not taken for
    // something the printer said.
    if (!*answer) return std::optional<status_answers>{};
    *slots[k] = **answer;
  }
  return std::optional<status_answers>{answers};
}

result<std::optional<std::uint8_t>> ask_offline_cause(printer_connection& connection,
                                                      std::size_t requests_in_job,
                                                      std::size_t received_before_job,
                                                      std::chrono::milliseconds bound) {
  drop_pending_input(connection);
  const std::size_t answered = connection.received_bytes() - received_before_job;
  // The comparison keeps the unsigned subtraction from wrapping: 3 requests with 1 byte received
  // leave 2 to skip, 1 request with 4 bytes leaves 0.
  const std::size_t owed = requests_in_job > answered ? requests_in_job - answered : 0;
  // After a job, bytes the printer sent on its own while working through it may still be on
  // their way: the answer is the last byte once the printer has been quiet for the settle bound.
  return ask(connection, 2, bound, owed, printer_timeouts::from_environment().settle);
}

}  // namespace pdv::print

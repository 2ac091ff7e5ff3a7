/*
 * Turns the JSON text of a print or test job into a typed job, reading the printer part the same
 * way for both. The first required value found missing or mistyped ends the parse with its error,
 * so callers get a whole job or none.
 */
#include "print/print_job.h"

#include "print/json_values.h"

namespace pdv::print {
namespace {

result<printer_descriptor> read_printer(const json& printer) {
  printer_descriptor d;
  auto type = required_integer(printer, "connectionType");
  if (!type) return type.error();
  auto model = required_string(printer, "model");
  if (!model) return model.error();
  auto address = required_string(printer, "connectionAddress");
  if (!address) return address.error();
  auto params = required_integer(printer, "connectionParams");
  if (!params) return params.error();
  // Optional, unlike the members above: when it is absent or not a boolean, such as the string
  // "true", it reads as false.
  const json& full_width = member(printer, "fullWidth");
  return printer_descriptor{*type, std::move(*model), std::move(*address), *params,
                            full_width.is_boolean() && full_width.get<bool>()};
}

}  // namespace

result<print_job> parse_print_job(std::string_view payload) {
  auto document = parse_json(payload);
  if (!document) return document.error();
  const json& printer = member(*document, "printer");
  const json& job = member(*document, "job");
  auto descriptor = read_printer(printer);
  if (!descriptor) return descriptor.error();
  auto paper_width = required_integer(printer, "paperWidth");
  if (!paper_width) return paper_width.error();
  // Any string passes here; it is not compared with the known actions. Finding it also shows that
  // job is an object, which the [] access below relies on. The payload is not checked: an absent
  // one becomes a null order.
  auto action = required_string(job, "action");
  if (!action) return action.error();
  // The order goes on parsed: nothing reads its text again.
  json order = std::move((*document)["job"]["payload"]);
  return print_job{std::move(*descriptor), *paper_width, std::move(*action), std::move(order)};
}

// A test job needs no paper width, so none is asked for.
result<test_print_job> parse_test_print_job(std::string_view payload) {
  auto document = parse_json(payload);
  if (!document) return document.error();
  auto text = required_string(member(*document, "job"), "text");
  if (!text) return text.error();
  auto descriptor = read_printer(member(*document, "printer"));
  if (!descriptor) return descriptor.error();
  return test_print_job{std::move(*descriptor), std::move(*text)};
}

}  // namespace pdv::print

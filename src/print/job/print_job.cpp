/*
 * Turns print-job JSON into checked structs, stopping at the first member that fails. For print
 * and test jobs the text entry points parse and hand over to the document ones, so both routes
 * apply the same checks, and read_printer() also serves documents that name just a printer.
 * Required members fail the job, while optional printer settings fall back to their defaults.
 * parse_print_document() owns its document because it moves the order out at the end, after its
 * last lookup.
 */
#include "print/job/print_job.h"

#include "print/job/json_values.h"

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
  const json& full_width = member(printer, "fullWidth");
  printer_descriptor descriptor;
  descriptor.connection_type = *type;
  descriptor.model = std::move(*model);
  descriptor.connection_address = std::move(*address);
  descriptor.connection_params = *params;
  // Only a JSON true switches this on: "true" or 1 reads as false rather than failing the job.
  descriptor.full_width = full_width.is_boolean() && full_width.get<bool>();
  const json& identity = member(printer, "usbIdentity");
  for (auto [key, field] :
       {std::pair{"maker", &usb_identity::maker}, std::pair{"model", &usb_identity::model},
        std::pair{"serial", &usb_identity::serial}}) {
    // Without a `usbIdentity` object, `identity` is JSON null and each lookup in it gives null
    // again, so the fields stay as default-constructed.
    const json& value = member(identity, key);
    if (value.is_string()) descriptor.usb.*field = value.get<std::string>();
  }
  const json& open_drawer = member(printer, "openDrawer");
  descriptor.open_drawer = open_drawer.is_boolean() && open_drawer.get<bool>();
  return descriptor;
}

// `firstPage` when present: a JSON integer of at least 1.
result<std::size_t> read_first_page(const json& document) {
  const json& first = member(document, "firstPage");
  if (first.is_null()) return std::size_t{1};
  // The parser stores non-negative whole numbers as unsigned, so -1 and 2.0 fail the first test
  // and 0 fails the second.
  if (first.is_number_unsigned() && first.get<std::uint64_t>() >= 1)
    return static_cast<std::size_t>(first.get<std::uint64_t>());
  return plain_error(invalid_first_page_text);
}

}  // namespace

std::string first_page_beyond_text(std::size_t first_page, std::size_t pages) {
  return "A impressão tem " + std::to_string(pages) + (pages == 1 ? " página" : " páginas") +
         ": não é possível começar pela página " + std::to_string(first_page) + ".";
}

result<print_job> parse_print_job(std::string_view payload) {
  auto document = parse_json(payload);
  if (!document) return document.error();
  return parse_print_document(std::move(*document));
}

result<print_job> parse_print_document(json document) {
  const json& printer = member(document, "printer");
  const json& job = member(document, "job");
  auto descriptor = read_printer(printer);
  if (!descriptor) return descriptor.error();
  auto paper_width = required_integer(printer, "paperWidth");
  if (!paper_width) return paper_width.error();
  // A text `action` also proves that `job` is an object, so the document["job"]["payload"] lookup
  // below cannot throw; operator[] adds a null there when `payload` is absent.
  auto action = required_string(job, "action");
  if (!action) return action.error();
  auto first_page = read_first_page(document);
  if (!first_page) return first_page.error();
  // Keeps apart a `firstPage` of 1 and the default 1, which `first_page` alone cannot show; an
  // explicit null counts as not given.
  const bool first_page_given = !member(document, "firstPage").is_null();
  // The order goes on parsed: nothing reads its text again.
  json order = std::move(document["job"]["payload"]);
  return print_job{std::move(*descriptor), *paper_width, std::move(*action),
                   std::move(order),       *first_page,  first_page_given};
}

result<test_print_job> parse_test_print_job(std::string_view payload) {
  auto document = parse_json(payload);
  if (!document) return document.error();
  return parse_test_print_document(*document);
}

result<test_print_job> parse_test_print_document(const json& document) {
  auto text = required_string(member(document, "job"), "text");
  if (!text) return text.error();
  auto descriptor = read_printer(member(document, "printer"));
  if (!descriptor) return descriptor.error();
  return test_print_job{std::move(*descriptor), std::move(*text)};
}

result<printer_descriptor> parse_printer_of(std::string_view payload) {
  auto document = parse_json(payload);
  if (!document) return document.error();
  // The four members read_printer() requires apply here too, but `paperWidth` is not asked for.
  return read_printer(member(*document, "printer"));
}

}  // namespace pdv::print

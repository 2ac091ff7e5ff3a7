// The print job document: the printer descriptor and what to print.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "print/job/json_values.h"
#include "print/print_error.h"
#include "print/transport/usb_identity.h"

namespace pdv::print {

// Connection types: a USB printer through its device file, a network printer on port 9100.
inline constexpr std::int64_t usb_connection = 1;
inline constexpr std::int64_t network_connection = 3;

struct printer_descriptor {
  std::int64_t connection_type = 0;
  std::string model;
  std::string connection_address;
  std::int64_t connection_params = 0;  // read but unused: the port is always 9100
  // `fullWidth` true: pages are scaled to the paper's printable width. Absent or anything else:
  // the 512 x 512 fit, byte for byte as before the setting existed.
  bool full_width = false;
  // A USB printer's `usbIdentity` (maker, model, serial): its device is found by it.
  usb_identity usb;
  // `openDrawer` true: the cash drawer on the printer's drawer port opens before the first page.
  bool open_drawer = false;
};

struct print_job {
  printer_descriptor printer;
  std::int64_t paper_width = 0;  // mm
  std::string action;            // "printTicket", "printVoucher", anything else prints nothing
  json payload;                  // job.payload as parsed, null when absent
  // `firstPage`: the 1-based page the print starts at (a print cut short goes on from the first
  // page the printer did not take); pages before it are neither drawn nor sent.
  std::size_t first_page = 1;
  bool first_page_given = false;
};

// Answers to a `firstPage` that is not a positive integer, and to one past the job's last page.
inline constexpr const char* invalid_first_page_text =
    "A página inicial da impressão deve ser um número inteiro positivo.";
std::string first_page_beyond_text(std::size_t first_page, std::size_t pages);

struct test_print_job {
  printer_descriptor printer;
  std::string text;  // the line under the test image
};

// Parses and checks a `print` job: a detailed failure for bad JSON, the missing-value failure for
// a required member that is absent or of the wrong type, invalid_first_page_text for a bad
// `firstPage`.
result<print_job> parse_print_job(std::string_view payload);
// The same for a job already parsed (the bridge parses a job once); its order is moved out.
result<print_job> parse_print_document(json document);

// Same for a `print_test` job, which has job.text and no paper width.
result<test_print_job> parse_test_print_job(std::string_view payload);
result<test_print_job> parse_test_print_document(const json& document);

// The printer of a document that names only one ({printer}: open_drawer, a status check).
result<printer_descriptor> parse_printer_of(std::string_view payload);

}  // namespace pdv::print

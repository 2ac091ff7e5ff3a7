// A USB printer through the kernel's printer device (<dev>/usb/lpN): the same bytes as a network
// printer takes, and its status answers read back from the same file.
#pragma once

#include <string>

#include "print/print_error.h"
#include "print/transport/printer_connection.h"

namespace pdv::print {

class usb_printer_connection final : public printer_connection {
 public:
  // Opens `device` (a path already checked to be a USB printer's) for reading and writing and
  // holds it for this job alone. Fails with the operator's text when the device is gone, not a
  // character device, not ours to use, or held by another program.
  static result<usb_printer_connection> open(const std::string& device, connection_options opts);

  usb_printer_connection(usb_printer_connection&& other) noexcept;
  usb_printer_connection& operator=(usb_printer_connection&& other) noexcept;
  usb_printer_connection(const usb_printer_connection&) = delete;
  usb_printer_connection& operator=(const usb_printer_connection&) = delete;
  ~usb_printer_connection() override;

  status write_all(std::span<const std::uint8_t> bytes, const taken_fn& taken = {}) override;
  // A device has no acknowledgements to wait for beyond its own output queue (a terminal's,
  // when the device is one): success once that is empty.
  status wait_until_taken(const taken_fn& taken = {}) override;
  result<std::size_t> read_some(std::span<std::uint8_t> into, clock::time_point deadline) override;
  status finish() override;

 private:
  usb_printer_connection(int fd, std::string device, connection_options opts)
      : m_fd(fd), m_device(std::move(device)), m_options(std::move(opts)) {}

  // The answer to a device that failed under us: unplugged, or another failure.
  print_error lost(int code) const;

  int m_fd = -1;
  std::string m_device;
  connection_options m_options;
};

}  // namespace pdv::print

// The USB printers the kernel's printer driver (usblp) shows: each is a character device
// <dev>/usb/lpN whose IEEE 1284 id is in <sysfs>/class/usbmisc/lpN/device/ieee1284_id.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "print/transport/usb_identity.h"

namespace pdv::print {

// Where sysfs and the device files are. Tests move both: PDV_SYSFS_ROOT (default "/sys") and
// PDV_DEV_ROOT (default "/dev").
struct usb_roots {
  std::filesystem::path sysfs = "/sys";
  std::filesystem::path dev = "/dev";

  static usb_roots from_environment();
};

struct usb_printer {
  std::string device;  // <dev>/usb/lpN
  usb_identity identity;
  // The catalogue's host model name the printer's model matches ("i9", "MP-4200"), or empty.
  std::string catalogue_model;
};

// The fields of an IEEE 1284 device id ("MFG:Elgin;CMD:ESC/POS;MDL:i9;SN:X123;"), short or
// long key names alike.
usb_identity parse_ieee1284_id(std::string_view id);

// The catalogue's host model name for a model name a printer reports: the same letters and
// digits ("TM-T20X" and "TM T20X"), else the longest catalogue name it begins with ("MP-4200
// TH" is an "MP-4200"). Empty when none.
std::string catalogue_model_of(std::string_view reported_model);

// Every lpN under the roots, in device-number order. Devices whose id cannot be read are listed
// with an empty identity.
std::vector<usb_printer> list_usb_printers(const usb_roots& roots);

}  // namespace pdv::print

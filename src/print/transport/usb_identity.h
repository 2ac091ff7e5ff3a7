// Who a USB printer is, as it tells the kernel (IEEE 1284 device id): kept with a configured
// printer so that it is found again on whatever port it is plugged into.
#pragma once

#include <string>

namespace pdv::print {

struct usb_identity {
  std::string maker;   // MFG / MANUFACTURER
  std::string model;   // MDL / MODEL
  std::string serial;  // SN / SERIALNUMBER; many printers give none

  bool empty() const { return maker.empty() && model.empty() && serial.empty(); }
};

// True when `found` is the printer `wanted` names: the same serial when `wanted` has one,
// otherwise the same maker and model.
bool same_usb_printer(const usb_identity& wanted, const usb_identity& found);

}  // namespace pdv::print

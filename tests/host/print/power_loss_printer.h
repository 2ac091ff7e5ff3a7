// A printer that loses its power mid-job, for the print engine's and the print command's tests:
// network or USB, confirming its pages or not, reading ahead of its paper.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "job_fixtures.h"

namespace pdv::print::testing {

struct power_case {
  const char* name;
  bool usb;
  bool confirms;
};

inline constexpr power_case power_cases[] = {
    {"network, no confirmation", false, false},
    {"network, confirmed pages", false, true},
    {"USB, no confirmation", true, false},
    {"USB, confirmed pages", true, true},
};

struct power_loss_setup {
  std::vector<std::string> printer_options;  // for virtual_printer_process
  json printer;                              // the job's printer
};

// The printer of `c` on `host`, or behind a fake /dev/usb/lp0 under `dir` (PDV_DEV_ROOT and
// PDV_SYSFS_ROOT point there). It reads 32 KiB ahead of its paper at 100 ms a page, so several
// pages sit in its buffer unprinted when the power goes.
inline power_loss_setup power_loss_setup_for(const power_case& c, const std::filesystem::path& dir,
                                             const std::string& host) {
  const auto dev_root = dir / "dev";
  const std::string device = (dev_root / "usb" / "lp0").string();
  std::filesystem::create_directories(dev_root / "usb");
  std::filesystem::create_directories(dir / "sys");
  ::setenv("PDV_DEV_ROOT", dev_root.c_str(), 1);
  ::setenv("PDV_SYSFS_ROOT", (dir / "sys").c_str(), 1);
  power_loss_setup setup{{"--input-buffer", "32768", "--page-ms", "100"}, network_printer(host)};
  if (c.usb) {
    setup.printer_options.insert(setup.printer_options.end(), {"--device", "--link", device});
    setup.printer.update({{"connectionType", 1}, {"connectionAddress", device}});
  }
  setup.printer["model"] = c.confirms ? "TM-T20X" : "i9";
  return setup;
}

}  // namespace pdv::print::testing

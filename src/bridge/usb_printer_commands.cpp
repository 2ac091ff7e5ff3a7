/*
 * Registers one command that lists the attached USB printers as JSON and one that passes a payload
 * to the drawer handler. The printer list is built anew on each call, and answered before the
 * handler returns.
 */
#include "bridge/usb_printer_commands.h"

#include <glib.h>

#include "print/transport/usb_discovery.h"

namespace pdv::bridge {
namespace {

json usb_printer_json(const print::usb_printer& printer) {
  return json{{"device", printer.device},
              {"maker", printer.identity.maker},
              {"model", printer.identity.model},
              {"serial", printer.identity.serial},
              {"catalogueModel",
               printer.catalogue_model.empty() ? json(nullptr) : json(printer.catalogue_model)}};
}

}  // namespace

void add_usb_printer_commands(command_table& table, const drawer_parts& drawer) {
  // [{device, maker, model, serial, catalogueModel}], catalogueModel null when none matched.
  table.add("list_usb_printers", {}, [](const json&, reply_fn reply) {
    // Starts as an explicit array: with no printers the answer is [], where a default json would
    // give null.
    json printers = json::array();
    for (const auto& printer : print::list_usb_printers(print::usb_roots::from_environment()))
      printers.push_back(usb_printer_json(printer));
    reply(result<json>(std::move(printers)));
  });
  table.add("open_drawer", {{"payload"}}, open_drawer_handler(drawer));
}

}  // namespace pdv::bridge

#include "bridge/usb_printer_commands.h"

#include <glib.h>

#include <chrono>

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

// The printer's address as the job names it, for the log; nothing of an unreadable job.
std::string address_in(const std::string& payload) {
  const json document = json::parse(payload, nullptr, false);
  if (!document.is_object()) return "?";
  const auto printer = document.find("printer");
  if (printer == document.end() || !printer->is_object()) return "?";
  const auto address = printer->find("connectionAddress");
  return address != printer->end() && address->is_string() ? address->get<std::string>() : "?";
}

}  // namespace

void add_usb_printer_commands(command_table& table, serial_worker& worker,
                              print::print_service& service) {
  // [{device, maker, model, serial, catalogueModel}], catalogueModel null when none matched.
  table.add("list_usb_printers", {}, [](const json&, reply_fn reply) {
    json printers = json::array();
    for (const auto& printer : print::list_usb_printers(print::usb_roots::from_environment()))
      printers.push_back(usb_printer_json(printer));
    reply(result<json>(std::move(printers)));
  });
  // `payload`: the JSON text of {printer}; `reason` (optional): what the drawer opens for, for
  // the log. Answers "OK" or the printer's error text, like print.
  table.add("open_drawer", {{"payload"}}, [&worker, &service](const json& args, reply_fn reply) {
    std::string reason = "?";
    if (const auto found = args.find("reason"); found != args.end() && found->is_string())
      reason = found->get<std::string>();
    reply_from_worker(worker, std::move(reply),
                      [&service, payload = args.at("payload").get<std::string>(),
                       reason = std::move(reason)](std::stop_token stop) {
                        const auto started = std::chrono::steady_clock::now();
                        std::string answer = service.open_drawer(payload, stop);
                        const auto taken = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started);
                        g_message("drawer: %s at %s in %ld ms: %s", reason.c_str(),
                                  address_in(payload).c_str(), static_cast<long>(taken.count()),
                                  answer.c_str());
                        return result<json>(json(std::move(answer)));
                      });
  });
}

}  // namespace pdv::bridge

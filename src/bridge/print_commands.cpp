#include "bridge/print_commands.h"

#include "print/print_service.h"
#include "support/print_log.h"

namespace pdv::bridge {

void add_print_commands(command_table& table, serial_worker& worker) {
  // Printing failures are answers ("OK" or the error text), never rejections.
  table.add("print", {{"payload"}}, [&worker](const json& args, reply_fn reply) {
    reply_from_worker(worker, std::move(reply),
                      [payload = args.at("payload").get<std::string>()](std::stop_token stop) {
                        return result<json>(json(support::logged_print(
                            payload, [&] { return print::print(payload, stop); })));
                      });
  });
  table.add("print_test", {{"payload"}}, [&worker](const json& args, reply_fn reply) {
    reply_from_worker(worker, std::move(reply),
                      [payload = args.at("payload").get<std::string>()](std::stop_token stop) {
                        return result<json>(json(support::logged_print(
                            payload, [&] { return print::print_test(payload, stop); })));
                      });
  });
}

}  // namespace pdv::bridge

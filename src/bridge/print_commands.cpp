#include "bridge/print_commands.h"

#include "print/print_service.h"

namespace pdv::bridge {

void add_print_commands(command_table& table) {
  // Printing failures are answers ("OK" or the error text), never rejections.
  table.add("print", {{"payload"}}, [](const json& args, reply_fn reply) {
    reply(json(print::print(args.at("payload").get_ref<const std::string&>())));
  });
  table.add("print_test", {{"payload"}}, [](const json& args, reply_fn reply) {
    reply(json(print::print_test(args.at("payload").get_ref<const std::string&>())));
  });
}

}  // namespace pdv::bridge

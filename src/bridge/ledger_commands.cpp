/*
 * Puts the sales ledger's commands into the command table. Each handler reads its arguments from
 * the JSON, calls the ledger and passes the outcome, value or error, to `reply` before it returns.
 * The offline reserve's commands join the same table through the last call, so one registration
 * covers both groups.
 */
#include "bridge/ledger_commands.h"

#include "bridge/offline_reserve_commands.h"

namespace pdv::bridge {

namespace {

// The reference points into `args`, so it is good only while `args` lives. A missing member or one
// that is not a string throws.
const std::string& text_arg(const json& args, const char* name) {
  return args.at(name).get_ref<const std::string&>();
}

// A time in ms since the epoch, as the page gives it.
result<std::int64_t> millis_arg(const json& args, const char* name) {
  const auto found = args.find(name);
  // Integers and floating-point numbers both pass; a missing member, null or "1500" in quotes
  // becomes an error the page can read.
  if (found == args.end() || !found->is_number())
    return fail(std::string("the ledger's ") + name + " must be a time in ms");
  // Going through double drops any fraction: 1500.9 gives 1500.
  return static_cast<std::int64_t>(found->get<double>());
}

}  // namespace

void add_ledger_commands(command_table& table, store::sales_ledger& ledger) {
  table.add("ledger_record", {{"account"}, {"entry", arg_kind::any}},
            [&ledger](const json& args, reply_fn reply) {
              reply(ledger.record(text_arg(args, "account"), args.at("entry")));
            });
  table.add("ledger_entry", {{"account"}, {"key"}}, [&ledger](const json& args, reply_fn reply) {
    reply(ledger.entry(text_arg(args, "account"), text_arg(args, "key")));
  });
  table.add("ledger_day", {{"account"}, {"from", arg_kind::any}, {"to", arg_kind::any}},
            [&ledger](const json& args, reply_fn reply) {
              const auto from = millis_arg(args, "from");
              const auto to = millis_arg(args, "to");
              // With both bounds bad, only the error for `from` is answered, since a command gets
              // one reply.
              if (!from) return reply(fail(from.error_text()));
              if (!to) return reply(fail(to.error_text()));
              reply(ledger.day(text_arg(args, "account"), from.value(), to.value()));
            });
  table.add("ledger_open", {{"account"}}, [&ledger](const json& args, reply_fn reply) {
    reply(ledger.open_sales(text_arg(args, "account")));
  });
  table.add("ledger_find", {{"account"}, {"code"}}, [&ledger](const json& args, reply_fn reply) {
    reply(ledger.find(text_arg(args, "account"), text_arg(args, "code")));
  });
  // Never rejects: whether the ledger can be written is its answer.
  table.add("ledger_status", {{"account"}}, [&ledger](const json& args, reply_fn reply) {
    reply(result<json>(ledger.status(text_arg(args, "account"))));
  });
  add_offline_reserve_commands(table, ledger);
}

}  // namespace pdv::bridge

/*
 * Registers the commands that store, read, return and sell from the offline reserve kept in the
 * sales ledger. The two that name a reserve first turn its id and codes into typed values, and a
 * bad one is answered with an error before the ledger is called. Otherwise the ledger's own result
 * goes straight to `reply`.
 */
#include "bridge/offline_reserve_commands.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace pdv::bridge {

namespace {

const std::string& text_arg(const json& args, const char* name) {
  return args.at(name).get_ref<const std::string&>();
}

// A list of codes, as the page gives it.
result<std::vector<std::string>> codes_arg(const json& args) {
  const auto found = args.find("codes");
  // An empty list passes and gives an empty vector; only a missing member or another type is
  // refused here.
  if (found == args.end() || !found->is_array()) return fail("the codes must be a list");
  std::vector<std::string> codes;
  for (const json& code : *found) {
    // One bad element refuses the whole list, so the ledger never gets part of it. Order and
    // duplicates are kept as sent.
    if (!code.is_string()) return fail("each code must be a text");
    codes.push_back(code.get<std::string>());
  }
  return codes;
}

result<std::int64_t> reserve_id_arg(const json& args) {
  const auto found = args.find("reserveId");
  // Stricter than a plain number check: 7 passes, but 7.0 is parsed as floating point and refused,
  // so no id is ever rounded.
  if (found == args.end() || !found->is_number_integer())
    return fail("the reserve's id must be a whole number");
  return found->get<std::int64_t>();
}

// Wall-clock time, which can jump when the system clock is set.
std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void add_offline_reserve_commands(command_table& table, store::sales_ledger& ledger) {
  table.add("ledger_reserve_record", {{"account"}, {"reserve", arg_kind::any}},
            [&ledger](const json& args, reply_fn reply) {
              reply(ledger.record_reserve(text_arg(args, "account"), args.at("reserve")));
            });
  table.add("ledger_reserve_current", {{"account"}}, [&ledger](const json& args, reply_fn reply) {
    reply(ledger.current_reserve(text_arg(args, "account")));
  });
  table.add("ledger_reserve_returned",
            {{"account"}, {"reserveId", arg_kind::any}, {"codes", arg_kind::any}},
            [&ledger](const json& args, reply_fn reply) {
              const auto id = reserve_id_arg(args);
              const auto codes = codes_arg(args);
              // The id's error goes first; the codes' error is seen only once the id is good.
              if (!id) return reply(fail(id.error_text()));
              if (!codes) return reply(fail(codes.error_text()));
              reply(ledger.reserve_returned(text_arg(args, "account"), id.value(), codes.value()));
            });
  table.add("ledger_offline_sale",
            {{"account"},
             {"reserveId", arg_kind::any},
             {"codes", arg_kind::any},
             {"entry", arg_kind::any}},
            [&ledger](const json& args, reply_fn reply) {
              const auto id = reserve_id_arg(args);
              const auto codes = codes_arg(args);
              if (!id) return reply(fail(id.error_text()));
              if (!codes) return reply(fail(codes.error_text()));
              // The time passed is the host's clock as the command runs, separate from whatever
              // `entry` holds, and `entry` goes on unchecked.
              reply(ledger.sell_offline(text_arg(args, "account"), id.value(), codes.value(),
                                        args.at("entry"), now_ms()));
            });
}

}  // namespace pdv::bridge

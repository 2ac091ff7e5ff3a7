#include "bridge/journal_commands.h"

#include <chrono>

namespace pdv::bridge {

namespace {

const std::string& account_of(const json& args) {
  return args.at("account").get_ref<const std::string&>();
}

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void add_journal_commands(command_table& table, const store::sales_journals& journals) {
  table.add("journal_list", {{"account"}}, [&journals](const json& args, reply_fn reply) {
    reply(journals.list(account_of(args)));
  });
  // One entry, or null: what the page reads back after a print, instead of the whole journal.
  table.add("journal_entry", {{"account"}, {"id", arg_kind::any}},
            [&journals](const json& args, reply_fn reply) {
              reply(journals.entry(account_of(args), args.at("id")));
            });
  table.add("journal_record", {{"account"}, {"entry", arg_kind::any}},
            [&journals](const json& args, reply_fn reply) {
              reply(journals.record(account_of(args), args.at("entry")));
            });
  table.add("journal_reprinted", {{"account"}, {"id", arg_kind::any}},
            [&journals](const json& args, reply_fn reply) {
              reply(journals.count_reprint(account_of(args), args.at("id"), now_ms()));
            });
  // Answers null when the journal can be written now, rejects with the cause otherwise.
  table.add("journal_check", {{"account"}}, [&journals](const json& args, reply_fn reply) {
    auto checked = journals.check(account_of(args));
    reply(checked ? result<json>(json()) : result<json>(fail(checked.error_text())));
  });
}

}  // namespace pdv::bridge

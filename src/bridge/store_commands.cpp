/*
 * Settings files read and changed by the page, one bridge command per operation. Each command is a
 * small action wrapped by on_store, which opens the store named in "path", runs the action on it
 * and replies with the result before the handler returns. Setting and deleting do not call save;
 * the page asks for that with store_save.
 */
#include "bridge/store_commands.h"

namespace pdv::bridge {

namespace {

// Runs `action` on the store the call names, or rejects when the name is refused.
template <class Action>
handler_fn on_store(store::settings_stores& stores, Action action) {
  // `action` is copied into the handler because the handler outlives this call; `stores` is only
  // referenced and must live as long as the table.
  return [&stores, action](const json& args, reply_fn reply) {
    auto opened = stores.open(args.at("path").get_ref<const std::string&>());
    if (!opened) {
      reply(fail(opened.error_text()));
      return;
    }
    reply(action(*opened.value(), args));
  };
}

const std::string& key_of(const json& args) {
  return args.at("key").get_ref<const std::string&>();
}

}  // namespace

void add_store_commands(command_table& table, store::settings_stores& stores) {
  table.add("store_set", {{"path"}, {"key"}, {"value", arg_kind::any}},
            on_store(stores, [](store::settings_store& s, const json& args) -> result<json> {
              // The value is passed on as the JSON it arrived as, so numbers, objects and null
              // need no conversion.
              s.set(key_of(args), args.at("value"));
              return json(nullptr);
            }));
  table.add("store_get", {{"path"}, {"key"}},
            on_store(stores, [](store::settings_store& s, const json& args) -> result<json> {
              return s.get(key_of(args));
            }));
  table.add("store_delete", {{"path"}, {"key"}},
            on_store(stores, [](store::settings_store& s, const json& args) -> result<json> {
              s.remove(key_of(args));
              return json(nullptr);
            }));
  table.add("store_save", {{"path"}},
            on_store(stores, [](store::settings_store& s, const json&) -> result<json> {
              auto saved = s.save();
              if (!saved) return fail(saved.error_text());
              return json(nullptr);
            }));
}

}  // namespace pdv::bridge

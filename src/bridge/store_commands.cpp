/*
 * Registers four commands over the settings stores. Each call passes through on_store, which opens
 * the store named by the call's path, answers with the error text if that fails, and otherwise
 * replies with the result the command's lambda returns. The lambdas never handle the reply
 * themselves.
 */
#include "bridge/store_commands.h"

#include "store/printer_record_check.h"

namespace pdv::bridge {

namespace {

// Runs `action` on the store the call names, or rejects when the name is refused.
template <class Action>
handler_fn on_store(store::settings_stores& stores, Action action) {
  // `stores` is held by reference and `action` by copy, so `stores` must outlive the registered
  // handlers.
  return [&stores, action](const json& args, reply_fn reply) {
    auto opened = stores.open(args.at("path").get_ref<const std::string&>());
    if (!opened) {
      reply(fail(opened.error_text()));
      return;
    }
    reply(action(*opened.value(), args));
  };
}

// The reference points into `args` and is valid only as long as `args` is.
const std::string& key_of(const json& args) {
  return args.at("key").get_ref<const std::string&>();
}

const std::string& path_of(const json& args) {
  return args.at("path").get_ref<const std::string&>();
}

}  // namespace

void add_store_commands(command_table& table, store::settings_stores& stores,
                        const store::system_defaults& defaults) {
  table.add("store_set", {{"path"}, {"key"}, {"value", arg_kind::any}},
            on_store(stores, [](store::settings_store& s, const json& args) -> result<json> {
              // A printer saved another way than by its screen meets the screen's checks.
              if (key_of(args) == store::printer_state_key) {
                // Checked before set(), so a refused printer state never reaches the store.
                if (auto refusal = store::printer_state_refusal(args.at("value")))
                  return fail(*refusal);
              }
              s.set(key_of(args), args.at("value"));
              return json(nullptr);
            }));
  table.add(
      "store_get", {{"path"}, {"key"}},
      on_store(stores, [&defaults](store::settings_store& s, const json& args) -> result<json> {
        json value = s.get(key_of(args));
        // A key stored as null also falls through to the defaults.
        if (!value.is_null()) return value;
        return defaults.value_for(path_of(args), key_of(args));
      }));
  table.add("store_delete", {{"path"}, {"key"}},
            on_store(stores, [](store::settings_store& s, const json& args) -> result<json> {
              s.remove(key_of(args));
              return json(nullptr);
            }));
  // store_set and store_delete do not call save() themselves; a save that fails here answers with
  // its error text.
  table.add("store_save", {{"path"}},
            on_store(stores, [](store::settings_store& s, const json&) -> result<json> {
              auto saved = s.save();
              if (!saved) return fail(saved.error_text());
              return json(nullptr);
            }));
}

}  // namespace pdv::bridge

/*
 * Keychain calls handed to the page as bridge commands. Each handler copies its arguments out of
 * the JSON, passes them to the store with a completion callback that owns `reply`, and returns;
 * the answer goes out when the store runs that callback. The store is captured by reference, so it
 * must outlive the table's handlers.
 */
#include "bridge/secret_commands.h"

namespace pdv::bridge {

namespace {

// Null on success; the keychain's failure text rejects the call.
secrets::secret_store::done_fn answer_null(reply_fn reply) {
  return [reply = std::move(reply)](status done) {
    reply(done ? result<json>(json(nullptr)) : result<json>(fail(done.error_text())));
  };
}

}  // namespace

void add_secret_commands(command_table& table, secrets::secret_store& secrets) {
  table.add("secret_set", {{"key"}, {"value"}}, [&secrets](const json& args, reply_fn reply) {
    secrets.set(args.at("key").get<std::string>(), args.at("value").get<std::string>(),
                answer_null(std::move(reply)));
  });
  table.add("secret_get", {{"key"}}, [&secrets](const json& args, reply_fn reply) {
    secrets.get(args.at("key").get<std::string>(),
                [reply = std::move(reply)](result<std::optional<std::string>> found) {
                  // Three outcomes stay apart: a failed lookup rejects, a missing key answers
                  // null, and a stored value answers as a string, so a stored "" comes back as ""
                  // and not as null.
                  if (!found) {
                    reply(fail(found.error_text()));
                  } else if (!found.value()) {
                    reply(json(nullptr));
                  } else {
                    reply(json(*found.value()));
                  }
                });
  });
  table.add("secret_delete", {{"key"}}, [&secrets](const json& args, reply_fn reply) {
    secrets.remove(args.at("key").get<std::string>(), answer_null(std::move(reply)));
  });
}

}  // namespace pdv::bridge

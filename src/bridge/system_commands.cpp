/*
 * Hashing, build identity and the hand-over from splash screen to main window. The first two are
 * computed and answered inside the handler, while the window change is posted and answers from the
 * posted task.
 */
#include "bridge/system_commands.h"

#include <glib.h>

#include <memory>

#include "build_config.h"

namespace pdv::bridge {

std::string sha256_hex(std::string_view payload) {
  // The unique_ptr frees the checksum on every return path.
  std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(g_checksum_new(G_CHECKSUM_SHA256),
                                                                  &g_checksum_free);
  // Failure comes back as ordinary text, so calc_sha256 resolves with this sentence instead of
  // rejecting; a caller has to compare the answer to notice it.
  if (!checksum) return sha256_failure_text;
  // The explicit length makes embedded zero bytes count; a length of -1 would stop at the first
  // one.
  g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(payload.data()),
                    static_cast<gssize>(payload.size()));
  const char* hex = g_checksum_get_string(checksum.get());
  // The digits belong to the checksum, so they are copied before it is freed.
  return hex ? std::string(hex) : std::string(sha256_failure_text);
}

json system_info() {
  json os = json::object();
  os["name"] = build::os_name;
  os["platform"] = build::os_platform;
  os["arch"] = build::os_arch;
  json app = json::object();
  app["version"] = build::version;
  json info = json::object();
  info["os"] = std::move(os);
  info["app"] = std::move(app);
  return info;
}

void add_system_commands(command_table& table, platform::window_host& windows) {
  table.add("calc_sha256", {{"payload"}}, [](const json& args, reply_fn reply) {
    reply(json(sha256_hex(args.at("payload").get_ref<const std::string&>())));
  });
  table.add("get_system_info", {}, [](const json&, reply_fn reply) { reply(system_info()); });
  // Runs after the current message is handled so the page is not kept waiting on window work.
  // A missing window rejects the call rather than leaving the page's promise unsettled.
  table.add("close_splashscreen", {}, [&windows](const json&, reply_fn reply) {
    // The task owns `reply` because the handler has returned by the time it runs. Each path
    // replies once, and a missing splash window ends the task before the main window is touched.
    windows.post([&windows, reply = std::move(reply)] {
      if (!windows.close_window("splashscreen")) {
        reply(fail("no window labeled 'splashscreen' found"));
        return;
      }
      if (!windows.show_window("main")) {
        reply(fail("no window labeled 'main' found"));
        return;
      }
      g_message("splash closed, main window shown");
      reply(json(nullptr));
    });
  });
}

}  // namespace pdv::bridge

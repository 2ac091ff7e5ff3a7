/*
 * The update flow as the page drives it: check, install, relaunch and a native message box.
 * Checking and installing run on the serial worker through reply_from_worker, one at a time, and
 * their outcome is delivered on the main thread. Relaunch and the message box work with the
 * windows directly from their handlers.
 */
#include "bridge/updater_commands.h"

#include <glib.h>

#include <memory>

namespace pdv::bridge {

json check_answer_json(const updater::check_answer& answer) {
  json out = json::object();
  out["available"] = answer.available;
  out["version"] = answer.version;
  out["notes"] = answer.notes;
  out["date"] = answer.date;
  return out;
}

void add_updater_commands(command_table& table, updater::updater& updates, serial_worker& worker,
                          platform::window_host& windows, const relaunch_fn& relaunch) {
  table.add("check_update", {}, [&updates, &worker](const json&, reply_fn reply) {
    reply_from_worker(worker, std::move(reply), [&updates](std::stop_token stop) -> result<json> {
      // check() blocks the worker, so a stop request reaches it through cancel(), called on the
      // thread that requests the stop. If the stop came earlier, cancel() runs right here, before
      // the check starts. The callback is unregistered when the lambda returns.
      std::stop_callback on_stop(stop, [&updates] { updates.cancel(); });
      auto answer = updates.check();
      if (!answer) {
        g_warning("update check failed: %s", answer.error_text().c_str());
        return fail(answer.error_text());
      }
      // The joined string is a temporary that lives until the end of this statement, long enough
      // for g_message to read its c_str().
      g_message("update check: %s", answer.value().available
                                        ? ("version " + answer.value().version + " offered").c_str()
                                        : "up to date");
      return check_answer_json(answer.value());
    });
  });
  table.add("install_update", {}, [&updates, &worker](const json&, reply_fn reply) {
    reply_from_worker(worker, std::move(reply), [&updates](std::stop_token stop) -> result<json> {
      // Same arrangement as for the check: closing the application cancels a running install
      // instead of waiting for it to finish.
      std::stop_callback on_stop(stop, [&updates] { updates.cancel(); });
      g_message("update install: started");
      auto installed = updates.install();
      if (!installed) {
        g_warning("update install failed: %s", installed.error_text().c_str());
        return fail(installed.error_text());
      }
      return json(nullptr);
    });
  });
  // Answers first, then ends the windows on the next turn of the loop.
  table.add("relaunch", {}, [&windows, &relaunch](const json&, reply_fn reply) {
    // `relaunch` is held by reference and tested per call, so a function assigned after
    // registration is found here; an empty one rejects, since calling it would throw.
    if (!relaunch) {
      reply(fail("relaunch is only available with windows"));
      return;
    }
    reply(json(nullptr));
    windows.post([&relaunch] { relaunch(); });
  });
  table.add("message_dialog", {{"title"}, {"message"}},
            [&windows](const json& args, reply_fn reply) {
              platform::message_box box;
              box.title = args.at("title").get<std::string>();
              box.message = args.at("message").get<std::string>();
              // "kind" and "button" are optional: when absent or not a string, the message_box
              // default stays.
              if (auto kind = args.find("kind"); kind != args.end() && kind->is_string())
                box.kind = kind->get<std::string>();
              if (auto button = args.find("button"); button != args.end() && button->is_string())
                box.button = button->get<std::string>();
              // Shared because the reply is needed when the box is dismissed and also when it
              // cannot be shown.
              auto shared = std::make_shared<reply_fn>(std::move(reply));
              if (!windows.show_message(box, [shared] { (*shared)(json(nullptr)); })) {
                (*shared)(fail("no window to show the message on"));
              }
            });
}

}  // namespace pdv::bridge

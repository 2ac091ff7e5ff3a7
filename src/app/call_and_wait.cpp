/*
 * Turns callback dispatch into a return value: if dispatch answers at once the loop is skipped,
 * otherwise GLib events run until an answer arrives.
 */
#include "app/call_and_wait.h"

#include <glib.h>

#include <optional>

namespace pdv::app {

result<json> call_and_wait(const bridge::command_table& commands, std::string_view name,
                           const json& args) {
  std::optional<result<json>> answer;
  commands.dispatch(name, args, [&answer](result<json> outcome) { answer = std::move(outcome); });
  while (!answer) g_main_context_iteration(nullptr, TRUE);
  return std::move(*answer);
}

}  // namespace pdv::app

/*
 * Registers handlers by name and runs them behind one set of checks. dispatch() finds the command,
 * checks the shape of the arguments, then the command's rules, and only then calls the handler.
 * Rejections go through the same reply as answers, so callers handle one path. parse_args_text()
 * turns text into the value that dispatch() takes.
 */
#include "bridge/command_table.h"

#include <exception>
#include <memory>

#include "bridge/json_depth.h"

namespace pdv::bridge {

namespace {

std::string argument_error(std::string_view command, std::string_view arg,
                           std::string_view problem) {
  return "invalid args `" + std::string(arg) + "` for command `" + std::string(command) +
         "`: " + std::string(problem);
}

// The first broken rule, if any.
std::string check_rules(std::string_view command, const std::vector<arg_rule>& rules,
                        const json& args) {
  for (const auto& rule : rules) {
    // Null arguments count as lacking every key, so they pass only for a command without rules.
    // This test also guards the at() calls below, which throw on a missing key.
    if (!args.is_object() || !args.contains(rule.name)) {
      return argument_error(
          command, rule.name,
          "command " + std::string(command) + " missing required key " + rule.name);
    }
    if (rule.kind == arg_kind::string && !args.at(rule.name).is_string()) {
      return argument_error(
          command, rule.name,
          std::string("invalid type: ") + args.at(rule.name).type_name() + ", expected a string");
    }
  }
  return {};
}

}  // namespace

result<json> parse_args_text(std::string_view text) {
  if (text.empty()) return json(nullptr);
  if (json_nesting_exceeds(text))
    return fail("the arguments are nested deeper than " + std::to_string(max_json_depth) +
                " levels");
  // With exceptions off, a syntax error gives a discarded value, tested next.
  json args = json::parse(text, nullptr, false);
  if (args.is_discarded()) return fail("the arguments are not valid JSON");
  return args;
}

void command_table::add(std::string name, std::vector<arg_rule> rules, handler_fn handler) {
  m_commands.insert_or_assign(std::move(name), entry{std::move(rules), std::move(handler)});
}

void command_table::dispatch(std::string_view name, const json& args, const reply_fn& reply) const {
  const auto found = m_commands.find(name);
  if (found == m_commands.end()) {
    reply(fail("command " + std::string(name) + " not found"));
    return;
  }
  if (!args.is_null() && !args.is_object()) {
    reply(fail("invalid args for command `" + std::string(name) + "`: expected an object"));
    return;
  }
  if (auto broken = check_rules(name, found->second.rules, args); !broken.empty()) {
    reply(fail(std::move(broken)));
    return;
  }
  // A handler that throws must still answer exactly once.
  auto answered = std::make_shared<bool>(false);
  // Copies of this function share one flag, so a handler that answers and then throws gets its
  // second reply dropped.
  reply_fn once = [answered, reply](result<json> outcome) {
    if (*answered) return;
    *answered = true;
    reply(std::move(outcome));
  };
  try {
    // Handlers see an object even when the call had null arguments, so find() and at() work on it.
    found->second.handler(args.is_null() ? json::object() : args, once);
  } catch (const std::exception& e) {
    once(fail(std::string("command ") + std::string(name) + " failed: " + e.what()));
  } catch (...) {
    once(fail("command " + std::string(name) + " failed"));
  }
}

}  // namespace pdv::bridge

// The table of host commands and the one dispatch path used by the web view and `pdv invoke`.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/result.h"
#include "bridge/json.h"

namespace pdv::bridge {

// Receives a command's outcome: a JSON answer, or an error whose text rejects the call.
// Called exactly once per dispatch, on the main thread (possibly later, for async commands).
using reply_fn = std::function<void(result<json>)>;

// Runs one command; `args` has already passed the command's argument rules.
using handler_fn = std::function<void(const json& args, reply_fn reply)>;

enum class arg_kind { string, any };

// One argument a command requires: it must be present, and a string when kind is string.
struct arg_rule {
  std::string name;
  arg_kind kind = arg_kind::string;
};

// The arguments of a call given as JSON text (`pdv invoke`, tests): null for empty text; a
// rejection when the text nests deeper than max_json_depth (checked before parsing) or is not
// JSON.
result<json> parse_args_text(std::string_view text);

class command_table {
 public:
  // Registers `name`; a later registration of the same name replaces the earlier one.
  void add(std::string name, std::vector<arg_rule> rules, handler_fn handler);

  // Checks the arguments and runs the command, or rejects without running it.
  // `args` may be null (no arguments). Every call ends in exactly one reply.
  void dispatch(std::string_view name, const json& args, const reply_fn& reply) const;

 private:
  struct entry {
    std::vector<arg_rule> rules;
    handler_fn handler;
  };
  std::map<std::string, entry, std::less<>> m_commands;
};

}  // namespace pdv::bridge

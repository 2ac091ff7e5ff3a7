// The members of a sale's entry as the page reads and writes them, each a column of `sales`.
#pragma once

#include <span>
#include <string_view>

#include "app/result.h"
#include "bridge/json.h"

namespace pdv::store {

enum class member_kind {
  text,      // a string (or null)
  number,    // a number (or null)
  plain,     // a string or a number (or null): ids and numbers the service gives
  document,  // a JSON value of a checked shape, kept as JSON text
};

struct ledger_member {
  const char* name;  // the member's name, also its column's
  member_kind kind;
};

// Every member in the order the entry shows them; `key` first.
std::span<const ledger_member> ledger_members();

// The member called `name`, or null.
const ledger_member* find_member(std::string_view name);

// Checks one member's value (null always passes: it clears the member).
status check_member(const ledger_member& member, const json& value);

// Checks a whole change: an object with a text `key`, known members of the right shape.
status check_entry_change(const json& entry);

}  // namespace pdv::store

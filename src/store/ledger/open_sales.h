// Which sales need the operator: the same rule for the query of open sales, for the retention
// (an open sale is never dropped for its age) and for an entry held in memory.
#pragma once

#include <string>

#include "bridge/json.h"

namespace pdv::store {

// An SQL condition on a row of `sales`: paid and never printed, registering, pending, made
// offline and not yet sent, made offline and refused.
const std::string& open_sale_condition();

// The same rule on an entry.
bool is_open_sale(const json& entry);

}  // namespace pdv::store

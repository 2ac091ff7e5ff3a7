// The checks the printer settings screen makes of a printer record, made again for records that
// reach the settings file another way (`pdv invoke store_set`, the system's defaults file), with
// the screen's own texts.
#pragma once

#include <optional>
#include <string>

#include "bridge/json.h"

namespace pdv::store {

// The settings key that holds the printers ({"printers": [...], "settings": ...}).
inline constexpr const char* printer_state_key = "@STORAGE_KEY_PRINTER_STATE";

// Why the screen would refuse `record`, in its words ("Informe um endereço de IP válido."), or
// nothing when it is a record the screen could have saved.
std::optional<std::string> printer_record_refusal(const json& record);

// The first refusal among the printers of a stored printer state, or nothing. A state that is
// not an object with a "printers" array is refused too.
std::optional<std::string> printer_state_refusal(const json& state);

}  // namespace pdv::store

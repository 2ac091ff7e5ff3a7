#include "store/ledger/open_sales.h"

namespace pdv::store {

const std::string& open_sale_condition() {
  // A row rebuilt from a damaged ledger may hold text that is not JSON in offline: such a sale is
  // shown rather than lost.
  static const std::string condition = R"(
      (status = 'paid' AND printedAt IS NULL AND (printState IS NULL OR printState <> 'printed'))
      OR status IN ('registering', 'pending')
      OR (offline IS NOT NULL AND (NOT json_valid(offline)
                                   OR json_extract(offline, '$.sentAt') IS NULL
                                   OR status = 'refused')))";
  return condition;
}

bool is_open_sale(const json& entry) {
  const auto& status = entry.value("status", json());
  if (status == "registering" || status == "pending") return true;
  if (status == "paid" && entry.value("printedAt", json()).is_null() &&
      entry.value("printState", json()) != "printed")
    return true;
  const auto& offline = entry.value("offline", json());
  if (!offline.is_object()) return !offline.is_null();
  return offline.value("sentAt", json()).is_null() || status == "refused";
}

}  // namespace pdv::store

/*
 * Decides which members a ledger entry may carry and what value each may hold. check_entry_change
 * takes a whole change, insists on its key and looks up each other name in one constant table; the
 * kind found there selects the test in check_member, which passes nested documents on to a checker
 * chosen by name. The checks only read the JSON and stop at the first problem, answering with a
 * text. The journal migration calls find_member and check_member one member at a time instead, so
 * that it can drop a bad member and keep the rest of the entry.
 */
#include "store/ledger/ledger_members.h"

#include <algorithm>
#include <array>

#include "bridge/json_depth.h"

namespace pdv::store {

namespace {

// The one list of accepted names, which both find_member and ledger_members read. A new row of
// kind document also needs its own branch in check_document, because a name not matched there is
// checked as refunds.
constexpr std::array members{
    ledger_member{"key", member_kind::text},
    ledger_member{"id", member_kind::plain},
    ledger_member{"numero", member_kind::plain},
    ledger_member{"pointOfSaleId", member_kind::plain},
    ledger_member{"pointOfSale", member_kind::text},
    ledger_member{"eventId", member_kind::plain},
    ledger_member{"event", member_kind::text},
    ledger_member{"module", member_kind::text},
    ledger_member{"time", member_kind::number},
    ledger_member{"total", member_kind::number},
    ledger_member{"paymentMethod", member_kind::text},
    ledger_member{"paymentType", member_kind::text},
    ledger_member{"status", member_kind::text},
    ledger_member{"refusal", member_kind::text},
    ledger_member{"saleKey", member_kind::text},
    ledger_member{"printState", member_kind::text},
    ledger_member{"printStartedAt", member_kind::number},
    ledger_member{"pagesTaken", member_kind::number},
    ledger_member{"pagesPrinted", member_kind::number},
    ledger_member{"pagesTotal", member_kind::number},
    ledger_member{"printedAt", member_kind::number},
    ledger_member{"reprints", member_kind::number},
    ledger_member{"lastReprintAt", member_kind::number},
    ledger_member{"request", member_kind::document},
    ledger_member{"items", member_kind::document},
    ledger_member{"codes", member_kind::document},
    ledger_member{"offline", member_kind::document},
    ledger_member{"refunds", member_kind::document},
};

// Matched exactly, case included. The refusal texts in check_member spell these words out again,
// so a change here must be made there too.
constexpr std::array statuses{"registering", "pending", "paid", "cancelled", "refused"};
constexpr std::array print_states{"printing", "failed", "printed"};

// The order request's own members: nothing else of the page's state rides along. `offline`
// names the reserve, the codes and the time of a sale made offline (docs/offline-sales.md).
constexpr std::array request_members{"cadastro", "evento",       "pagamento",   "cupom",
                                     "desconto", "ingressoList", "produtoList", "offline"};

// Far above a 50-item sale; bounds so a bad caller cannot make every write slow.
constexpr std::size_t max_request_bytes = 64 * 1024;
constexpr int max_request_depth = 6;
// Bounds both the lines of a sale and the number of its refunds; the refusal text for items
// repeats the figure.
constexpr std::size_t max_lines = 200;
// Shared by a sale's codes, offline.codes and the items of one refund, which carry a code each.
constexpr std::size_t max_codes = 1000;
// Counted in bytes, not characters: an accented letter in UTF-8 takes two or more.
constexpr std::size_t max_text = 4096;

// Comparing with a string_view matches the characters; two const char* would be compared by
// address.
template <std::size_t N>
bool is_one_of(const std::array<const char*, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Booleans, lists and objects are not plain. Null is, so a member required by check_plain_object
// may be present and null.
bool is_plain(const json& value) {
  return value.is_null() || value.is_string() || value.is_number();
}

// An object whose members are all named in `required` or `optional`, each a plain value, with
// every one of `required` there.
status check_plain_object(const json& value, std::string_view what,
                          std::initializer_list<std::string_view> required,
                          std::initializer_list<std::string_view> optional = {}) {
  if (!value.is_object()) return fail(std::string(what) + " must be an object");
  for (const auto& [name, member] : value.items()) {
    const bool known = std::find(required.begin(), required.end(), name) != required.end() ||
                       std::find(optional.begin(), optional.end(), name) != optional.end();
    // An unknown name and a known name with a nested value get the same answer: {"name": "x",
    // "quantity": [1]} is refused for quantity.
    if (!known || !is_plain(member))
      return fail(std::string(what) + " has no plain member " + name);
  }
  for (const auto name : required)
    if (!value.contains(name)) return fail(std::string(what) + " needs " + std::string(name));
  return ok();
}

status check_request(const json& request) {
  if (!request.is_object()) return fail("the ledger member request must be an object");
  // Only the outer names are checked; what lies under them is limited by size and depth alone.
  for (const auto& [name, value] : request.items())
    if (!is_one_of(request_members, name)) return fail("an order request has no member " + name);
  const std::string text = to_json_text(request);
  // Measured on the serialised text, so names and punctuation count: 65536 bytes pass, 65537 do
  // not. Testing the size first also bounds the text that the nesting check has to scan.
  if (text.size() > max_request_bytes) return fail("the order request is too large to record");
  if (json_nesting_exceeds(text, max_request_depth))
    return fail("the order request nests too deeply to record");
  return ok();
}

status check_items(const json& items) {
  if (!items.is_array() || items.size() > max_lines)
    return fail("the ledger member items must be a list of at most 200 lines");
  for (const auto& item : items)
    if (auto checked =
            check_plain_object(item, "a line of items", {"name", "quantity"}, {"amount"});
        !checked)
      return checked;
  return ok();
}

status check_codes(const json& codes, std::string_view what) {
  if (!codes.is_array() || codes.size() > max_codes)
    return fail(std::string(what) + " must be a list of at most 1000 codes");
  // The type test has to come first, as get_ref throws on a value that is not a string.
  for (const auto& code : codes)
    if (!code.is_string() || code.get_ref<const std::string&>().empty() ||
        code.get_ref<const std::string&>().size() > 200)
      return fail(std::string(what) + " must hold codes as texts");
  return ok();
}

status check_offline(const json& offline) {
  if (!offline.is_object()) return fail("the ledger member offline must be an object");
  for (const auto& [name, value] : offline.items()) {
    // The one member here that may be a list; it follows the same limits as a sale's own codes.
    if (name == "codes") {
      if (auto checked = check_codes(value, "offline.codes"); !checked) return checked;
    } else if ((name != "reserveId" && name != "soldAt" && name != "sentAt") || !is_plain(value)) {
      return fail("offline has no plain member " + name);
    }
  }
  if (!offline.contains("reserveId")) return fail("offline needs reserveId");
  return ok();
}

status check_refunds(const json& refunds) {
  if (!refunds.is_array() || refunds.size() > max_lines)
    return fail("the ledger member refunds must be a list");
  for (const auto& refund : refunds) {
    if (!refund.is_object()) return fail("each refund must be an object");
    // No member of a refund is required, so an empty object passes, but each of its items must
    // have a code.
    for (const auto& [name, value] : refund.items()) {
      if (name == "items") {
        if (!value.is_array() || value.size() > max_codes)
          return fail("a refund's items must be a list");
        for (const auto& item : value)
          if (auto checked =
                  check_plain_object(item, "a refunded item", {"code"}, {"name", "amount"});
              !checked)
            return checked;
      } else if (!is_one_of(std::array{"amount", "reason", "method", "time", "operator"}, name) ||
                 !is_plain(value)) {
        return fail("a refund has no plain member " + name);
      }
    }
  }
  return ok();
}

status check_document(std::string_view name, const json& value) {
  if (name == "request") return check_request(value);
  if (name == "items") return check_items(value);
  if (name == "codes") return check_codes(value, "the ledger member codes");
  if (name == "offline") return check_offline(value);
  return check_refunds(value);
}

}  // namespace

// The table has static storage, so this span and the pointers from find_member stay valid for the
// whole run.
std::span<const ledger_member> ledger_members() {
  return members;
}

const ledger_member* find_member(std::string_view name) {
  for (const auto& member : members)
    if (name == member.name) return &member;
  return nullptr;
}

status check_member(const ledger_member& member, const json& value) {
  // Null passes whatever the kind. check_entry_change refuses it separately for key and id.
  if (value.is_null()) return ok();
  const std::string name = member.name;
  switch (member.kind) {
    case member_kind::text:
      if (!value.is_string()) return fail("the ledger member " + name + " must be a text");
      if (value.get_ref<const std::string&>().size() > max_text)
        return fail("the ledger member " + name + " is too long");
      // These two names are limited to fixed words, so an empty text fails here although other
      // text members accept it.
      if (name == "status" && !is_one_of(statuses, value.get_ref<const std::string&>()))
        return fail("a sale's status is one of registering, pending, paid, cancelled, refused");
      if (name == "printState" && !is_one_of(print_states, value.get_ref<const std::string&>()))
        return fail("a print state is one of printing, failed, printed");
      return ok();
    case member_kind::number:
      if (!value.is_number()) return fail("the ledger member " + name + " must be a number");
      return ok();
    case member_kind::plain:
      if (!value.is_string() && !value.is_number())
        return fail("the ledger member " + name + " must be a plain value");
      if (value.is_string() && value.get_ref<const std::string&>().size() > max_text)
        return fail("the ledger member " + name + " is too long");
      return ok();
    case member_kind::document:
      return check_document(name, value);
  }
  return ok();
}

status check_entry_change(const json& entry) {
  if (!entry.is_object()) return fail("a ledger entry must be an object");
  const auto key = entry.find("key");
  if (key == entry.end() || !key->is_string() || key->get_ref<const std::string&>().empty())
    return fail("a ledger entry needs its key");
  // Tighter than the general text limit: a key of 201 bytes would pass check_member but is refused
  // here.
  if (key->get_ref<const std::string&>().size() > 200) return fail("a sale's key is too long");
  for (const auto& [name, value] : entry.items()) {
    const auto* member = find_member(name);
    if (!member) return fail("a ledger entry has no member " + name);
    // Must come before check_member, which accepts null: {"key": "k1", "status": null} passes,
    // {"key": "k1", "id": null} does not. An absent id is accepted, since a change need only hold
    // its key.
    if (name == "id" && value.is_null()) return fail("a sale's id cannot be cleared");
    if (auto checked = check_member(*member, value); !checked) return checked;
  }
  return ok();
}

}  // namespace pdv::store

// Print jobs as the interface sends them, for the tests.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pdv::print::testing {

using nlohmann::json;

// The tax number and telephone are bare digits, so any punctuation on the printed page has to come
// from the formatters.
inline json organiser() {
  return {{"nome", "Produtora Aurora"}, {"cnpj", "12345678000190"}, {"telefone", "11987654321"}};
}

// A ticket with every line: sector, place, priced type and organiser.
inline json complete_ticket(const std::string& code = "TK-000123") {
  // An object with a single field needs the double braces: {"nome", "Pista"} alone would become an
  // array of two strings.
  return {{"evento", {{"nome", "Festival de Inverno"}, {"data", "20/07/2025"}, {"hora", "21:00"}}},
          {"setor", {{"nome", "Pista"}}},
          {"lugar", "Fila B - 12"},
          {"tipoingresso", {{"tipo", "inteira"}, {"nome", "Inteira"}}},
          {"valor", 120.5},
          {"codigo", code},
          {"numero", 1},
          {"responsavel", organiser()}};
}

// Unlike a ticket, it names a product instead of sector, place and type, its event carries a
// "tipo", and its value is an integer.
inline json complete_voucher(const std::string& code = "VC-000456") {
  return {
      {"evento",
       {{"nome", "Festival de Inverno"}, {"data", "20/07/2025"}, {"hora", "21:00"}, {"tipo", 1}}},
      {"produto", {{"nome", "Refrigerante"}}},
      {"valor", 8},
      {"codigo", code},
      {"numero", 1},
      {"responsavel", organiser()}};
}

// Lists as std::vector: a braced single json would be copied, not wrapped in an array.
inline json ticket_order(const std::vector<json>& tickets) {
  // The count is taken from the list, so the two agree; an empty vector gives 0 and an empty
  // array, not null.
  return {{"numero", 987},
          {"quantidade_ingresso", tickets.size()},
          {"pontovenda", {{"id", 4}}},
          {"ticketList", tickets}};
}

inline json voucher_order(const std::vector<json>& vouchers) {
  return {{"numero", 988},
          {"quantidade_voucher", vouchers.size()},
          {"pontovenda", {{"id", 4}}},
          {"voucherList", vouchers}};
}

// Tests erase or overwrite single fields of the returned object to try other descriptors.
inline json network_printer(const std::string& address, int paper_width = 80) {
  return {{"connectionType", 3},
          {"model", "i9"},
          {"connectionAddress", address},
          {"connectionParams", 9100},
          {"paperWidth", paper_width}};
}

inline std::string print_payload(const json& printer, const std::string& action,
                                 const json& order) {
  // The order is nested as an object and the whole is serialised once, so it is not a JSON string
  // inside JSON.
  return json{{"printer", printer}, {"job", {{"action", action}, {"payload", order}}}}.dump();
}

// A test job carries its text directly under "job", with no action or payload.
inline std::string test_payload(const json& printer, const std::string& text) {
  return json{{"printer", printer}, {"job", {{"text", text}}}}.dump();
}

}  // namespace pdv::print::testing

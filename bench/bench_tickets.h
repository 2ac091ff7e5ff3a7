// The ticket orders the print benchmarks print: every line of a ticket, organiser included.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace pdv::bench {

inline nlohmann::json bench_ticket(int number) {
  return {
      {"evento", {{"nome", "Festival de Inverno"}, {"data", "20/07/2025"}, {"hora", "21:00"}}},
      {"setor", {{"nome", "Pista Premium"}}},
      {"lugar", "Fila B - " + std::to_string(number)},
      {"tipoingresso", {{"tipo", "inteira"}, {"nome", "Inteira"}}},
      {"valor", 120.5},
      {"codigo", "BNCH-" + std::to_string(100000 + number)},
      {"numero", number},
      {"responsavel",
       {{"nome", "Produtora Aurora"}, {"cnpj", "12345678000190"}, {"telefone", "11987654321"}}}};
}

// An order of `tickets` tickets numbered from 1.
inline nlohmann::json bench_order(int tickets) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 1; i <= tickets; ++i) list.push_back(bench_ticket(i));
  return {{"numero", 1},
          {"quantidade_ingresso", tickets},
          {"pontovenda", {{"id", 1}}},
          {"ticketList", list}};
}

}  // namespace pdv::bench

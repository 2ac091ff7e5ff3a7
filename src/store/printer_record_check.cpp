/*
 * Checks a printer record in a fixed order (model, connection type, address, paper width) and
 * answers the first refusal as a text for the operator, or nothing when all pass. The check of a
 * whole state applies this to each listed printer and stops at the first one refused. A model,
 * connection type or address that is absent or not a string reads as empty, so it meets a refusal
 * just as a blank one does.
 */
#include "store/printer_record_check.h"

#include <algorithm>
#include <array>
#include <regex>
#include <string_view>

namespace pdv::store {
namespace {

// The catalogue of the printer settings screen (ui/src/printer/printerCatalogue.ts), by id.
constexpr std::array<std::string_view, 15> catalogue_models = {
    "bematech-mp4200", "bematech-mp2800",    "elgin-i7",      "elgin-i7-plus",
    "elgin-i8",        "elgin-i9",           "elgin-ix",      "elgin-fitpos",
    "elgin-bk-t681",   "epson-tm-t20",       "epson-tm-t20x", "control-id-print-id-touch",
    "daruma-dr800",    "dimep-d-print-dual", "tanca-tp650"};

std::string text_member(const json& record, const char* key) {
  const auto found = record.find(key);
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Four dotted parts of one to three digits, each 0 to 255; nothing around them, as on the screen.
bool is_ipv4_address(const std::string& text) {
  // Static, so the pattern is compiled once. "256" fits no alternative, since three digits
  // starting with 2 must lie in 200-249 or 250-255; "007" fits the last one.
  static const std::regex address(
      R"(^((25[0-5]|2[0-4]\d|[01]?\d?\d)\.){3}(25[0-5]|2[0-4]\d|[01]?\d?\d)$)");
  return std::regex_match(text, address);
}

}  // namespace

std::optional<std::string> printer_record_refusal(const json& record) {
  if (!record.is_object()) return "Selecione o modelo da impressora.";
  const std::string model = text_member(record, "model");
  if (std::find(catalogue_models.begin(), catalogue_models.end(), model) == catalogue_models.end())
    return "Selecione o modelo da impressora.";
  const std::string connection = text_member(record, "connectionType");
  if (connection != "ethernet" && connection != "usb")
    return "Selecione o tipo de conexão da impressora.";
  const std::string address = text_member(record, "connectionAddress");
  if (connection == "ethernet") {
    if (address.empty()) return "Informe o endereço de IP da impressora.";
    if (!is_ipv4_address(address)) return "Informe um endereço de IP válido.";
  }
  if (connection == "usb" && address.empty()) return "Selecione a impressora USB.";
  // The screen offers only these two; a record stored before paper widths existed has none.
  if (const auto width = record.find("paperWidth"); width != record.end()) {
    // 80 and "80" pass; 80.0, "80mm" and a null member are refused.
    const bool known = (width->is_number_integer() && (*width == 58 || *width == 80)) ||
                       (width->is_string() && (*width == "58" || *width == "80"));
    if (!known) return "Selecione a largura do papel: 58mm ou 80mm.";
  }
  return std::nullopt;
}

std::optional<std::string> printer_state_refusal(const json& state) {
  if (!state.is_object()) return "Configuração de impressoras inválida.";
  const auto printers = state.find("printers");
  if (printers == state.end() || !printers->is_array())
    return "Configuração de impressoras inválida.";
  // An empty list passes, as there is no record to refuse.
  for (const json& record : *printers)
    if (auto refusal = printer_record_refusal(record)) return refusal;
  return std::nullopt;
}

}  // namespace pdv::store

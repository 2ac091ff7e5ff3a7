// Turning a printing outcome into the text answered to the interface: the one place where the
// causes the engine's stages report become the operator's Portuguese.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "print/print_error.h"

namespace pdv::print {

// The error text for `error`: the text of its cause when it names one; else, for a detailed
// failure, the rest of the line after its first "error:", or "Unknown error"; a plain failure's
// own message; otherwise the generic text. Double quotes and "}" are removed and the ends trimmed.
std::string answer_text(const print_error& error);

// "OK" for success, answer_text() otherwise.
std::string answer_text(const status& outcome);

// The texts of the causes, as answer_text() gives them.
std::string whole_seconds_text(std::chrono::milliseconds bound);  // "1 segundo", "10 segundos"
std::string stalled_text(std::chrono::milliseconds bound);
inline constexpr const char* send_failed_text = "Falha ao enviar os dados para a impressora.";
inline constexpr const char* reset_text =
    "A impressora encerrou a conexão antes de receber todos os dados. Verifique a impressora "
    "e imprima novamente.";
inline constexpr const char* cancelled_text = "Impressão cancelada.";
inline constexpr const char* flooding_text =
    "A impressora enviou dados sem parar em vez de responder. Desligue e ligue a impressora e "
    "imprima novamente.";
std::string connect_timeout_text(std::chrono::milliseconds bound);
std::string unresolved_text(const std::string& host);
std::string refused_text(const std::string& host);
std::string unreachable_text(const std::string& host);
inline constexpr const char* no_usb_printer_text =
    "Nenhuma impressora USB foi encontrada. Verifique se ela está ligada e com o cabo USB "
    "conectado ao computador.";
std::string usb_gone_text(const std::string& device);
std::string usb_permission_text(const std::string& device);
std::string usb_busy_text(const std::string& device);
std::string not_usb_printer_text(const std::string& address);
inline constexpr const char* unsupported_connection_text =
    "O MacOS só tem suporte a impressora térmica com conexão de rede";
inline constexpr const char* unreadable_page_text = "Falha ao ler a página para impressão.";
inline constexpr const char* paper_out_text = "A impressora está sem papel.";
inline constexpr const char* cover_open_text = "A tampa da impressora está aberta.";
inline constexpr const char* printer_failed_text = "A impressora está com erro ou desligada.";
inline constexpr const char* paper_low_text = "Pouco papel na impressora.";
// The printer took the job's pages but did not confirm printing them: `printed` of `total` known
// to be on paper.
std::string unconfirmed_text(std::size_t printed, std::size_t total);
// The paper ran out while a job of `total` pages printed, the printer having taken `taken`.
std::string paper_ran_out_text(std::size_t taken, std::size_t total);

}  // namespace pdv::print

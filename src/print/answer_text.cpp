/*
 * Turns a print failure into the sentence shown to the operator. answer_text() looks at the cause
 * first: a named one gets a constant text or a builder filled with the error's time bound, subject
 * or page counts. Without a cause, the kind decides whether the message itself is answered, in
 * part or whole, or a generic sentence takes its place. Those texts pass through cleaned() on the
 * way out.
 */
#include "print/answer_text.h"

#include <algorithm>
#include <regex>

namespace pdv::print {
namespace {

// Characters are erased before the ends are trimmed, because erasing can expose new white space:
// `"no paper "}` first becomes `no paper ` and then `no paper`.
std::string cleaned(std::string text) {
  std::erase_if(text, [](char c) { return c == '"' || c == '}'; });
  const char* space = " \t\n\r\f\v";
  auto first = text.find_first_not_of(space);
  // Nothing but white space is left, or nothing at all; substr() starting at npos would throw.
  if (first == std::string::npos) return {};
  // Both positions are inclusive, hence the + 1: " ab " has its first at 1 and its last at 2, so
  // the length is 2.
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The search is case-sensitive and takes the leftmost match: "usb error: timed out" gives "timed
// out", and "error: a error: b" gives "a error: b".
std::string detailed_answer(const std::string& message) {
  // "." stops at the end of the line, so only the rest of that line is answered.
  static const std::regex after_error("error:\\s*(.*)");
  std::smatch match;
  if (std::regex_search(message, match, after_error)) return match[1].str();
  return "Unknown error";
}

// The cause decides which fields are read: `bound` for the two timeouts, `subject` for a host,
// device or address, `taken` and `total` for the page counts. The other causes have constant
// texts.
std::string cause_text(const print_error& error) {
  switch (error.cause) {
    case failure_cause::none:
      break;
    case failure_cause::cancelled:
      return cancelled_text;
    case failure_cause::stalled:
      return stalled_text(error.bound);
    case failure_cause::send_failed:
      return send_failed_text;
    case failure_cause::connection_reset:
      return reset_text;
    case failure_cause::flooding:
      return flooding_text;
    case failure_cause::connect_timeout:
      return connect_timeout_text(error.bound);
    case failure_cause::unresolved:
      return unresolved_text(error.subject);
    case failure_cause::refused:
      return refused_text(error.subject);
    case failure_cause::unreachable:
      return unreachable_text(error.subject);
    case failure_cause::usb_gone:
      return usb_gone_text(error.subject);
    case failure_cause::usb_permission:
      return usb_permission_text(error.subject);
    case failure_cause::usb_busy:
      return usb_busy_text(error.subject);
    case failure_cause::not_usb_printer:
      return not_usb_printer_text(error.subject);
    case failure_cause::no_usb_printer:
      return no_usb_printer_text;
    case failure_cause::unsupported_connection:
      return unsupported_connection_text;
    case failure_cause::unreadable_page:
      return unreadable_page_text;
    case failure_cause::paper_out:
      return paper_out_text;
    case failure_cause::cover_open:
      return cover_open_text;
    case failure_cause::printer_failed:
      return printer_failed_text;
    case failure_cause::paper_ran_out:
      return paper_ran_out_text(error.taken, error.total);
    case failure_cause::unconfirmed:
      return unconfirmed_text(error.taken, error.total);
  }
  // The switch has no default label, so compilers that check enum switches can point out a cause
  // added without a text. Such a cause would end here with an empty answer.
  return {};
}

}  // namespace

std::string answer_text(const print_error& error) {
  // A named cause wins over kind and message, which are then not looked at.
  if (error.cause != failure_cause::none) return cause_text(error);
  switch (error.kind) {
    case error_kind::detailed:
      return cleaned(detailed_answer(error.message));
    case error_kind::plain:
      return cleaned(error.message);
    case error_kind::other:
      break;
  }
  return cleaned("Ocorreu um erro inesperado ao imprimir.");
}

std::string answer_text(const status& outcome) {
  // The error is read only on failure; a success holds none to ask for.
  return outcome ? "OK" : answer_text(outcome.error());
}

std::string whole_seconds_text(std::chrono::milliseconds bound) {
  // Rounds up so that the text does not name a shorter wait than the real bound: 1500 ms gives 2
  // and 1000 ms gives 1. Zero would give 0 and is raised to 1.
  auto seconds = std::max<long long>(1, (bound.count() + 999) / 1000);
  return std::to_string(seconds) + (seconds == 1 ? " segundo" : " segundos");
}

std::string stalled_text(std::chrono::milliseconds bound) {
  return "A impressora parou de receber os dados por " + whole_seconds_text(bound) +
         ". Verifique o papel e a impressora e imprima novamente.";
}

std::string connect_timeout_text(std::chrono::milliseconds bound) {
  return "A impressora não aceitou a conexão em " + whole_seconds_text(bound) +
         ". Verifique se ela está ligada e conectada à rede.";
}

std::string unresolved_text(const std::string& host) {
  return "Não foi possível encontrar a impressora pelo endereço " + host +
         ". Confira o endereço da impressora em Ajustes.";
}

std::string refused_text(const std::string& host) {
  return "A impressora em " + host +
         " recusou a conexão. Verifique se ela está ligada e se o endereço em Ajustes está "
         "correto.";
}

std::string unreachable_text(const std::string& host) {
  return "Não foi possível alcançar a impressora em " + host +
         ". Verifique se ela está ligada, o cabo de rede e o endereço em Ajustes.";
}

std::string usb_gone_text(const std::string& device) {
  return "A impressora USB em " + device +
         " não está mais conectada. Verifique se ela está ligada e o cabo USB, e imprima "
         "novamente.";
}

// On common Linux systems the group lp may open USB printer devices. Group membership is taken on
// at login, so the text also asks for a new session.
std::string usb_permission_text(const std::string& device) {
  return "Sem permissão para usar a impressora USB em " + device +
         ". Instale o PDV pelo seu pacote (ele libera as impressoras USB para quem usa o "
         "computador) ou inclua o usuário no grupo lp e entre de novo na sessão.";
}

std::string usb_busy_text(const std::string& device) {
  return "A impressora USB em " + device +
         " está sendo usada por outro programa. Feche o outro programa e imprima novamente.";
}

std::string not_usb_printer_text(const std::string& address) {
  return "O endereço " + address +
         " não é de uma impressora USB. Escolha a impressora USB novamente em Ajustes.";
}

// The noun agrees with the total, not with the confirmed count: 1 of 3 reads "1 de 3 páginas
// confirmadas", and 0 of 1 reads "0 de 1 página confirmada".
std::string unconfirmed_text(std::size_t printed, std::size_t total) {
  return "A impressora recebeu os dados, mas não confirmou a impressão (" +
         std::to_string(printed) + " de " + std::to_string(total) +
         (total == 1 ? " página confirmada" : " páginas confirmadas") +
         "). Ela pode ter sido desligada: verifique quais páginas saíram e imprima as que faltam.";
}

// Three of three pages taken gives the first sentence, two of three gives "recebeu 2 de 3
// páginas". A job of a single page uses the second form even when taken whole, as the first is
// worded in the plural.
std::string paper_ran_out_text(std::size_t taken, std::size_t total) {
  // A printer that took every byte into its buffer cannot tell how many pages came out.
  if (taken >= total && total > 1)
    return "A impressora ficou sem papel durante a impressão: recebeu as " + std::to_string(total) +
           " páginas, mas não informa quantas saíram. Verifique o papel e reimprima o que faltou.";
  // Taken is not printed: the pages may still be in its buffer.
  const std::string count = std::to_string(taken) + " de " + std::to_string(total) +
                            (total == 1 ? " página" : " páginas");
  return "A impressora ficou sem papel durante a impressão (recebeu " + count +
         "). Verifique o papel e reimprima o que faltou.";
}

}  // namespace pdv::print

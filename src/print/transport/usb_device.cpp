/*
 * Settles which device path a job prints on, and words the messages for a USB printer that cannot
 * be used. find_usb_device checks the address by its form alone, lists the attached printers, then
 * prefers one with the saved identity over the address. The printer device is not opened here, so
 * a returned path can still fail on opening.
 */
#include "print/transport/usb_device.h"

#include <algorithm>
#include <cctype>

namespace pdv::print {

std::string usb_gone_text(const std::string& device) {
  return "A impressora USB em " + device +
         " não está mais conectada. Verifique se ela está ligada e o cabo USB, e imprima "
         "novamente.";
}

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

bool is_usb_printer_path(const std::string& address, const usb_roots& roots) {
  const std::string prefix = (roots.dev / "usb" / "lp").lexically_normal().string();
  if (!address.starts_with(prefix)) return false;
  // One to six digits must follow and nothing else: with the default roots "/dev/usb/lp0" passes,
  // "/dev/usb/lp" and "/dev/usb/lp0/x" do not.
  const std::string_view number = std::string_view(address).substr(prefix.size());
  return !number.empty() && number.size() <= 6 &&
         std::all_of(number.begin(), number.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

result<std::string> find_usb_device(const std::string& address, const usb_identity& identity,
                                    const usb_roots& roots) {
  const bool any = address.empty() || address == any_usb_printer;
  if (!any && !is_usb_printer_path(address, roots))
    return plain_error(not_usb_printer_text(address));
  const auto attached = list_usb_printers(roots);
  if (!identity.empty()) {
    for (const auto& printer : attached)
      if (same_usb_printer(identity, printer.identity)) return printer.device;
  }
  // No printer matched by identity. A given path is returned even when it is not in the list,
  // which leaves a missing device to be reported on opening.
  if (!any) return address;
  if (attached.empty()) return plain_error(no_usb_printer_text);
  return attached.front().device;
}

}  // namespace pdv::print

// open_drawer: the cash drawer on a printer's drawer port, opened on its own. A cash sale's first
// print opens it with its pages; every other opening is the administrative PIN's: the window's
// page asks for it before it calls, and `pdv invoke` must bring it.
#pragma once

#include "bridge/command_table.h"
#include "bridge/serial_worker.h"
#include "print/print_service.h"
#include "secrets/secret_store.h"
#include "support/support_log.h"

namespace pdv::bridge {

// Who calls the terminal's commands.
enum class command_caller {
  window,        // the terminal's own page, which asked the operator for the PIN
  command_line,  // `pdv invoke`: any process of the operator's account
};

// The keychain entry holding the administrative PIN's digest (SHA-256 of its four digits, in
// lower-case hex), as the page saves it at login.
inline constexpr const char* pin_digest_secret = "pdv.pin_digest";

// Refusals of an opening without the PIN.
inline constexpr const char* drawer_needs_pin_text =
    "A gaveta só abre pela janela do PDV ou com o PIN da senha administrativa (\"pin\").";
inline constexpr const char* pin_not_set_text = "A senha administrativa não foi configurada!";
inline constexpr const char* pin_invalid_text = "O PIN informado é inválido!";

// What the drawer command works with; everything must outlive the command table's use.
struct drawer_parts {
  serial_worker& worker;
  print::print_service& service;
  secrets::secret_store& secrets;
  support::support_log& log;
  command_caller caller = command_caller::window;
};

// The handler of open_drawer ({payload, reason?, pin?}): `payload` is the JSON text of {printer},
// `reason` what it opens for. From the command line it opens only with `pin`, the four digits
// whose digest the keychain holds; otherwise it answers the refusal text and sends nothing. The
// pulse goes on `worker`, in turn with the print jobs; answers "OK" or the printer's error text,
// like print. Each opening and each refusal is one support-log line.
handler_fn open_drawer_handler(drawer_parts parts);

}  // namespace pdv::bridge

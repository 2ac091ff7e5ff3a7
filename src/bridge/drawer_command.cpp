/*
 * Decides whether a call may open the cash drawer and, if so, queues the opening on the print
 * worker. A call from the window goes straight to the pulse; one from the command line must first
 * bring a well-formed PIN, find a stored digest and match it. Either way the outcome is logged and
 * then replied. The request travels by value through the asynchronous steps, while the worker,
 * service, keychain and log are used by reference.
 */
#include "bridge/drawer_command.h"

#include <chrono>
#include <string>

#include "bridge/system_commands.h"

namespace pdv::bridge {
namespace {

// A value of the wrong type counts as absent: a `pin` sent as the number 1234 becomes the empty
// fallback and is refused as missing.
std::string string_arg(const json& args, const char* name, std::string fallback) {
  const auto found = args.find(name);
  return found != args.end() && found->is_string() ? found->get<std::string>() : fallback;
}

// The printer's address as the job names it, for the log; nothing of an unreadable payload.
std::string address_in(const std::string& payload) {
  // With the last argument false, bad JSON gives a discarded value instead of an exception; that
  // is not an object, so the next check answers "?".
  const json document = json::parse(payload, nullptr, false);
  if (!document.is_object()) return "?";
  const auto printer = document.find("printer");
  if (printer == document.end() || !printer->is_object()) return "?";
  const auto address = printer->find("connectionAddress");
  return address != printer->end() && address->is_string() ? address->get<std::string>() : "?";
}

// Same length and every character compared, whatever differs first.
bool same_digest(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char differs = 0;
  // XOR is zero only for equal characters, and OR keeps every bit once set, so the loop needs no
  // early exit. 'a' (0x61) against 'c' (0x63) leaves 0x02, and the digests differ.
  for (std::size_t k = 0; k < a.size(); ++k) differs |= static_cast<unsigned char>(a[k] ^ b[k]);
  return differs == 0;
}

// Checked as text, so leading zeros count: "0042" passes, while "42" fails on length and "12a4" on
// its letter.
bool four_digits(const std::string& pin) {
  return pin.size() == 4 && pin.find_first_not_of("0123456789") == std::string::npos;
}

struct drawer_request {
  std::string payload;
  std::string reason;
  std::string who;  // "window" or "invoke", for the log
};

void pulse(const drawer_parts& parts, drawer_request request, reply_fn reply) {
  // `parts` may be gone by the time the worker runs the task, so the task captures the log and
  // service themselves.
  support::support_log& log = parts.log;
  print::print_service& service = parts.service;
  reply_from_worker(parts.worker, std::move(reply),
                    [&log, &service, request = std::move(request)](std::stop_token stop) {
                      // The clock starts inside the task, so the logged time leaves out the wait
                      // in the queue.
                      const auto started = std::chrono::steady_clock::now();
                      std::string answer = service.open_drawer(request.payload, stop);
                      const auto taken = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - started);
                      log.info("drawer", request.reason + " at " + address_in(request.payload) +
                                             " (" + request.who + ") in " +
                                             std::to_string(taken.count()) + " ms: " + answer);
                      // The printer's error text also travels as a successful result; only a
                      // refusal rejects the call. The answer is moved here, after the log line has
                      // used it.
                      return result<json>(json(std::move(answer)));
                    });
}

// Rejects the call with `text`: `pdv invoke` prints it and ends with status 1.
void refuse(const drawer_parts& parts, const drawer_request& request, const reply_fn& reply,
            const char* text) {
  parts.log.info("drawer", request.reason + " at " + address_in(request.payload) + " (" +
                               request.who + ") refused: " + text);
  reply(result<json>(fail(text)));
}

}  // namespace

handler_fn open_drawer_handler(drawer_parts parts) {
  return [parts](const json& args, reply_fn reply) {
    // at() and get() throw on a missing or non-string payload, so the command's argument rules
    // must require it as a string.
    drawer_request request{args.at("payload").get<std::string>(), string_arg(args, "reason", "?"),
                           parts.caller == command_caller::window ? "window" : "invoke"};
    if (parts.caller == command_caller::window) return pulse(parts, std::move(request), reply);

    const std::string pin = string_arg(args, "pin", "");
    if (!four_digits(pin)) return refuse(parts, request, reply, drawer_needs_pin_text);
    // The callback may run after this handler has returned, so it holds its own copies; `mutable`
    // lets it move the request and reply on to the pulse.
    parts.secrets.get(pin_digest_secret, [parts, request, pin, reply](
                                             result<std::optional<std::string>> digest) mutable {
      // A keychain error and an absent entry get the same refusal, so an unreadable digest never
      // opens the drawer.
      if (!digest || !digest.value()) return refuse(parts, request, reply, pin_not_set_text);
      if (!same_digest(sha256_hex(pin), *digest.value()))
        return refuse(parts, request, reply, pin_invalid_text);
      pulse(parts, std::move(request), std::move(reply));
    });
  };
}

}  // namespace pdv::bridge

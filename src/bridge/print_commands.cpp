/*
 * Connects the page's printing commands to the print service. Work that talks to a printer is
 * queued on the worker, while progress is read directly. For a job with a journal reference,
 * callbacks given to the service report each step to a print_journal that lives as long as the
 * job, and the answer closes the record before it is sent back.
 */
#include "bridge/print_commands.h"

#include <optional>

#include "bridge/print_journal.h"
#include "support/print_log.h"

namespace pdv::bridge {

void add_print_commands(command_table& table, serial_worker& worker, print::print_service& service,
                        const store::sales_journals& journals) {
  // Printing failures are answers ("OK" or the error text), never rejections.
  table.add(
      "print", {{"payload"}}, [&worker, &service, &journals](const json& args, reply_fn reply) {
        // The payload is copied into the task, because args is only a reference and the task may
        // run after dispatch() has returned.
        reply_from_worker(worker, std::move(reply),
                          [&service, &journals,
                           payload = args.at("payload").get<std::string>()](std::stop_token stop) {
                            // Declared before hooks, whose callbacks capture it by reference.
                            // Without a reference in the payload it stays empty, and so do the
                            // hooks.
                            std::optional<print_journal> journal;
                            print::print_hooks hooks;
                            if (auto reference = journal_reference_of(payload)) {
                              journal.emplace(journals, std::move(*reference));
                              hooks.sending = [&journal](std::size_t total, std::size_t first) {
                                journal->sending(total, first);
                              };
                              hooks.pages_taken = [&journal](std::size_t taken) {
                                journal->pages_taken(taken);
                              };
                            }
                            std::string answer = support::logged_print(
                                payload, [&] { return service.print(payload, stop, hooks); });
                            // Done before the reply, so a page that reads the entry after the
                            // answer finds the outcome already handled.
                            if (journal) journal->finished(answer);
                            return result<json>(json(std::move(answer)));
                          });
      });
  table.add("print_test", {{"payload"}}, [&worker, &service](const json& args, reply_fn reply) {
    reply_from_worker(
        worker, std::move(reply),
        [&service, payload = args.at("payload").get<std::string>()](std::stop_token stop) {
          return result<json>(json(
              support::logged_print(payload, [&] { return service.print_test(payload, stop); })));
        });
  });
  // The state's name ("ready", "paper_out", ...), asked afresh.
  // A USB printer's check brings `payload`, the JSON text of {printer}, read instead.
  table.add("printer_status", {{"address"}}, [&worker, &service](const json& args, reply_fn reply) {
    // No rule covers payload, so a missing or non-string one is read as empty and the address is
    // used.
    const auto found = args.find("payload");
    std::string payload =
        found != args.end() && found->is_string() ? found->get<std::string>() : "";
    reply_from_worker(worker, std::move(reply),
                      [&service, address = args.at("address").get<std::string>(),
                       payload = std::move(payload)](std::stop_token stop) {
                        if (payload.empty())
                          return result<json>(json(service.check_printer(address, stop)));
                        auto printer = print::parse_printer_of(payload);
                        // A payload that names no usable printer is answered as a state, not
                        // rejected.
                        if (!printer) return result<json>(json("unreachable"));
                        return result<json>(json(service.check_printer(*printer, stop)));
                      });
  });
  // Pages taken so far of the job printing now; the page asks while it waits for `print`.
  table.add("print_progress", {}, [&service](const json&, reply_fn reply) {
    // Not queued: behind the running job, this would answer only once that job was over.
    const print::print_progress now = service.progress();
    reply(result<json>(json{{"active", now.active}, {"sent", now.sent}, {"total", now.total}}));
  });
}

}  // namespace pdv::bridge

#include "bridge/print_commands.h"

#include <glib.h>

#include <chrono>
#include <optional>

#include "bridge/json_depth.h"
#include "bridge/print_ledger.h"
#include "support/print_log.h"

namespace pdv::bridge {

namespace {

// The job as the page sends it: an object, or (as older pages send it) its JSON text, parsed
// here once; nothing after this reads the text again. Null for text that is not JSON.
json job_of(const json& payload) {
  if (!payload.is_string()) return payload;
  const auto& text = payload.get_ref<const std::string&>();
  if (json_nesting_exceeds(text)) return json();
  json parsed = json::parse(text, nullptr, false);
  return parsed.is_discarded() ? json() : parsed;
}

// The engine's answer to a job that could not be read (its text is read once more, to say why).
std::string unreadable_job_answer(const json& payload) {
  const std::string text = payload.is_string() ? payload.get<std::string>() : "null";
  return support::logged_print("unreadable job", [&] { return print::print(text); });
}

// The print of one job, recorded in its sale's row when it names one.
json print_job(print::print_service& service, store::sales_ledger& ledger, const json& payload,
               std::stop_token stop) {
  json job = job_of(payload);
  if (!job.is_object()) return unreadable_job_answer(payload);
  std::optional<print_ledger> recorder;
  print::print_hooks hooks;
  if (auto reference = ledger_reference_of(job)) {
    recorder.emplace(ledger, std::move(*reference));
    hooks.sending = [&recorder](std::size_t total, std::size_t first) {
      recorder->sending(total, first);
    };
    hooks.pages_taken = [&recorder](std::size_t taken) { recorder->pages_taken(taken); };
    hooks.pages_printed = [&recorder](std::size_t printed) { recorder->pages_printed(printed); };
  }
  const std::string summary = support::print_job_summary(job);
  std::string answer = support::logged_print(
      summary, [&] { return service.print_parsed(std::move(job), stop, hooks); });
  if (!recorder) return answer;
  return recorder->finished(std::move(answer));
}

}  // namespace

void add_print_commands(command_table& table, serial_worker& worker, print::print_service& service,
                        store::sales_ledger& ledger, const drawer_parts& drawer) {
  // Printing failures are answers, never rejections: the text ("OK", "OK\n<warning>" or the
  // error), or, for a sale's job, {answer, entry, ledgerError}.
  table.add("print", {{"payload", arg_kind::any}},
            [&worker, &service, &ledger](const json& args, reply_fn reply) {
              if (!args.at("payload").is_object() && !args.at("payload").is_string())
                return reply(
                    fail("invalid args `payload` for command `print`: expected a job "
                         "object or its JSON text"));
              reply_from_worker(
                  worker, std::move(reply),
                  [&service, &ledger, payload = args.at("payload")](std::stop_token stop) {
                    return result<json>(print_job(service, ledger, payload, stop));
                  });
            });
  table.add("print_test", {{"payload"}}, [&worker, &service](const json& args, reply_fn reply) {
    reply_from_worker(
        worker, std::move(reply), [&service, payload = args.at("payload")](std::stop_token stop) {
          const json job = job_of(payload);
          if (!job.is_object()) return result<json>(json(unreadable_job_answer(payload)));
          return result<json>(json(support::logged_print(support::print_job_summary(job), [&] {
            return service.print_test_parsed(job, stop);
          })));
        });
  });
  // The state's name ("ready", "paper_out", ...), asked afresh.
  // A USB printer's check brings `payload`, the JSON text of {printer}, read instead.
  table.add("printer_status", {{"address"}}, [&worker, &service](const json& args, reply_fn reply) {
    const auto found = args.find("payload");
    std::string payload =
        found != args.end() && found->is_string() ? found->get<std::string>() : "";
    reply_from_worker(worker, std::move(reply),
                      [&service, address = args.at("address").get<std::string>(),
                       payload = std::move(payload)](std::stop_token stop) {
                        if (payload.empty())
                          return result<json>(json(service.check_printer(address, stop)));
                        auto printer = print::parse_printer_of(payload);
                        if (!printer) return result<json>(json("unreachable"));
                        return result<json>(json(service.check_printer(*printer, stop)));
                      });
  });
  // Pages taken so far of the job printing now; the page asks while it waits for `print`.
  table.add("print_progress", {}, [&service](const json&, reply_fn reply) {
    const print::print_progress now = service.progress();
    reply(result<json>(json{{"active", now.active}, {"sent", now.sent}, {"total", now.total}}));
  });
  // In turn with the print jobs: the drawer is on the printer's port.
  table.add("open_drawer", {{"payload"}}, open_drawer_handler(drawer));
}

}  // namespace pdv::bridge

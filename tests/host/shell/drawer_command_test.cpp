// The cash drawer opened on its own: from the window as the page asks (it asked the PIN), from
// the command line only with the administrative PIN whose digest the keychain holds; each
// opening and each refusal a support-log line.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/call_and_wait.h"
#include "app/headless_windows.h"
#include "app/host.h"
#include "bridge/drawer_command.h"
#include "bridge/system_commands.h"
#include "local_printer.h"
#include "temp_dir.h"

using pdv::json;

namespace {

// A `const` vector and not a text constant, because the third byte is zero and would end a C
// string early.
const std::vector<std::uint8_t> pulse = {0x1B, 0x70, 0x00, 0x19, 0xFA};

// Whether the printer's only connection carried the drawer's pulse.
bool pulsed(pdv::print::testing::local_printer& printer) {
  // The pulse must lie unbroken within the bytes of one connection; whatever else was printed
  // before or after it does not matter.
  for (const auto& bytes : printer.received())
    if (std::search(bytes.begin(), bytes.end(), pulse.begin(), pulse.end()) != bytes.end())
      return true;
  return false;
}

TEST(drawer_command, opens_from_the_command_line_only_with_the_administrative_pin) {
  struct test_case {
    const char* name;
    pdv::bridge::command_caller caller;
    json pin;            // null: none given
    bool digest_set;     // the keychain holds the digest of "1234"
    std::string answer;  // "OK", or the refusal
  };
  using pdv::bridge::command_caller;
  // The window case needs neither PIN nor digest. The refusals each stop at a different check: a
  // missing or non-numeric PIN gets the same text, a well-formed PIN then fails on the absent
  // digest or on the comparison.
  const test_case cases[] = {
      {"the window", command_caller::window, nullptr, false, "OK"},
      {"invoke without a PIN", command_caller::command_line, nullptr, true,
       pdv::bridge::drawer_needs_pin_text},
      {"invoke with letters", command_caller::command_line, "12a4", true,
       pdv::bridge::drawer_needs_pin_text},
      {"invoke with a wrong PIN", command_caller::command_line, "4321", true,
       pdv::bridge::pin_invalid_text},
      {"invoke before any PIN was set", command_caller::command_line, "1234", false,
       pdv::bridge::pin_not_set_text},
      {"invoke with the PIN", command_caller::command_line, "1234", true, "OK"},
  };
  int printer_number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    pdv::app::headless_windows windows;
    pdv::app::host host(dir.path() / "data", windows, dir.path() / "logs", c.caller);
    const auto call = [&host](const char* name, const json& args) {
      return pdv::app::call_and_wait(host.commands(), name, args);
    };
    // The keychain lies outside `temp_dir`, so a digest left by one case would be seen by the
    // next. Each case therefore sets or deletes it first and deletes it again at the end.
    const auto secret = json{{"key", pdv::bridge::pin_digest_secret}};
    if (c.digest_set) {
      auto set = call("secret_set", {{"key", pdv::bridge::pin_digest_secret},
                                     {"value", pdv::bridge::sha256_hex("1234")}});
      // The skip leaves the whole test, not just this case. The window case comes first and needs
      // no digest, so it has run by then.
      if (!set) GTEST_SKIP() << "no keychain here: " << set.error_text();
    } else {
      call("secret_delete", secret);
    }
    pdv::print::testing::local_printer printer("127.0.41." + std::to_string(++printer_number));
    // The payload is JSON text inside the JSON arguments, hence the `dump()`; the reason stays
    // outside it, as a plain argument.
    json args = {{"payload", json{{"printer",
                                   {{"connectionType", 3},
                                    {"model", "i9"},
                                    {"connectionAddress", printer.address()},
                                    {"connectionParams", 9100},
                                    {"paperWidth", 80}}}}
                                 .dump()},
                 {"reason", "sangria"}};
    if (!c.pin.is_null()) args["pin"] = c.pin;
    auto answered = call("open_drawer", args);
    // Both outcomes are folded into one string, so a single comparison covers an answer and a
    // refusal.
    const std::string answer =
        answered ? answered.value().get<std::string>() : answered.error_text();
    EXPECT_EQ(answer, c.answer);
    // Checked both ways: a refusal that still sent the pulse would fail here even with the right
    // text.
    EXPECT_EQ(pulsed(printer), c.answer == "OK");
    const std::string log = read_text(dir.path() / "logs" / "pdv.log");
    EXPECT_NE(log.find("sangria at " + printer.address()), std::string::npos) << log;
    call("secret_delete", secret);
  }
}

}  // namespace

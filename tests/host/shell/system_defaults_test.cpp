// The counter's defaults file and the printer records `pdv invoke` takes: the real executable,
// real files, the same dispatch the page uses.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "process.h"
#include "temp_dir.h"

namespace {

using nlohmann::json;

// Runs the built executable once per command, with data, state and defaults paths under one
// temp_dir, so values pass between calls only through the disk. The first tests vary the defaults
// file and read the printers back: defaults stand in while the user's settings lack that key, and
// give way once it is set. The last test stores one printer record per case and checks that a
// refused one leaves its text on stderr and nothing in the settings.
const char* printer_state_key = "@STORAGE_KEY_PRINTER_STATE";

struct invoked {
  int status;
  std::string out;
  std::string err;
};

// The arguments go as one JSON text in a single argv entry, so quotes and spaces in them need no
// escaping.
invoked invoke(const temp_dir& home, const std::string& command, const json& args) {
  const std::vector<std::string> env = {
      "XDG_DATA_HOME=" + (home.path() / "data").string(),
      "XDG_STATE_HOME=" + (home.path() / "state").string(),
      "PDV_DEFAULTS_FILE=" + (home.path() / "defaults.json").string()};
  auto ran = run_process({PDV_EXECUTABLE, "invoke", command, args.dump()}, env);
  return {ran.exit_status, ran.out, ran.err};
}

// Output that is not JSON becomes a discarded value, so the caller's comparison fails instead of
// an exception ending the test.
json stored_printers(const temp_dir& home) {
  auto got = invoke(home, "store_get", {{"path", ".state.dat"}, {"key", printer_state_key}});
  EXPECT_EQ(got.status, 0) << got.err;
  return json::parse(got.out, nullptr, false);
}

void write_defaults(const temp_dir& home, const std::string& text) {
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the next command starts.
  std::ofstream(home.path() / "defaults.json") << text;
}

struct defaults_case {
  const char* name;
  std::optional<std::string> file;  // none: no defaults file at all
  json expected;                    // what store_get answers for the printers
};

TEST(system_defaults, fill_what_the_user_settings_lack) {
  const json counter_printer = {
      {"model", "elgin-i9"}, {"connectionType", "ethernet"}, {"connectionAddress", "127.0.0.1"}};
  // Rows expecting null show that an absent or unusable file is no error. "partial" gains an id,
  // name, paper width and fullWidth, while "complete" keeps its own 58 and false and its extra
  // openDrawer. Both get a null "settings" beside the printers.
  const defaults_case cases[] = {
      {"absent", std::nullopt, nullptr},
      {"malformed", "{\"printers\": [", nullptr},
      {"not an object", "[]", nullptr},
      {"without printers", R"({"other": 1})", nullptr},
      // One printer the screen would refuse and the whole file counts for nothing.
      {"a refused printer",
       R"({"printers": [{"model": "elgin-i9", "connectionType": "ethernet",
          "connectionAddress": "127.0.0.1"}, {"model": "elgin-i9",
          "connectionType": "network", "connectionAddress": "127.0.0.1"}]})",
       nullptr},
      // A partial record takes what the screen gives a printer added now.
      {"partial",
       json{{"printers", {counter_printer}}}.dump(),
       {{"printers",
         {{{"model", "elgin-i9"},
           {"connectionType", "ethernet"},
           {"connectionAddress", "127.0.0.1"},
           {"id", "defaults-1"},
           {"name", "Padrão"},
           {"paperWidth", 80},
           {"fullWidth", true}}}},
        {"settings", nullptr}}},
      {"complete",
       R"({"printers": [{"id": "c1", "name": "Caixa 1", "model": "epson-tm-t20x",
          "connectionType": "usb", "connectionAddress": "/dev/usb/lp0", "paperWidth": 58,
          "fullWidth": false, "openDrawer": true}]})",
       {{"printers",
         {{{"id", "c1"},
           {"name", "Caixa 1"},
           {"model", "epson-tm-t20x"},
           {"connectionType", "usb"},
           {"connectionAddress", "/dev/usb/lp0"},
           {"paperWidth", 58},
           {"fullWidth", false},
           {"openDrawer", true}}}},
        {"settings", nullptr}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh home per row: no user value is ever stored here, so whatever is answered comes from
    // the defaults file.
    temp_dir home;
    if (c.file) write_defaults(home, *c.file);
    EXPECT_EQ(stored_printers(home), c.expected);
    // Other keys have no defaults.
    auto other =
        invoke(home, "store_get", {{"path", ".state.dat"}, {"key", "@STORAGE_KEY_EVENTS"}});
    EXPECT_EQ(other.out, "null\n");
  }
}

TEST(system_defaults, the_user_value_wins) {
  temp_dir home;
  write_defaults(home, R"({"printers": [{"model": "elgin-i9", "connectionType": "ethernet",
                           "connectionAddress": "127.0.0.1"}]})");
  // Differs from the defaults in model and address and has no paperWidth, so the equality check
  // below also shows that a user's record is not filled in from the defaults.
  const json own = {{"printers",
                     {{{"id", "mine"},
                       {"name", "Padrão"},
                       {"model", "elgin-i8"},
                       {"connectionType", "ethernet"},
                       {"connectionAddress", "127.0.0.2"}}}},
                    {"settings", nullptr}};
  auto set = invoke(home, "store_set",
                    {{"path", ".state.dat"}, {"key", printer_state_key}, {"value", own}});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(stored_printers(home), own);
  // Removed, the counter's printer shows again.
  auto removed = invoke(home, "store_delete", {{"path", ".state.dat"}, {"key", printer_state_key}});
  ASSERT_EQ(removed.status, 0) << removed.err;
  // The id is the one given to a defaults record without its own, which tells the counter's
  // printer from the deleted "mine".
  EXPECT_EQ(stored_printers(home)["printers"][0]["id"], "defaults-1");
}

struct record_case {
  const char* name;
  json record;
  const char* refusal;  // nullptr: taken
};

TEST(printer_records, invoke_refuses_what_the_screen_refuses_with_its_texts) {
  // An acceptable record. The rows made by `with` change one field of a copy, so a refusal can be
  // traced to that field.
  const json network = {{"id", "p"},
                        {"name", "Padrão"},
                        {"model", "elgin-i9"},
                        {"connectionType", "ethernet"},
                        {"connectionAddress", "192.168.0.50"},
                        {"paperWidth", 80}};
  auto with = [&](const char* key, json value) {
    json changed = network;
    changed[key] = std::move(value);
    return changed;
  };
  // An empty address gets a different text for ethernet than for usb. A missing paperWidth is
  // taken, while a present one must be 58 or 80, so 76 is refused.
  const record_case cases[] = {
      {"a network printer", network, nullptr},
      {"a stored record without paper width",
       [&] {
         json old = network;
         old.erase("paperWidth");
         return old;
       }(),
       nullptr},
      {"\"network\" for \"ethernet\"", with("connectionType", "network"),
       "Selecione o tipo de conexão da impressora."},
      {"a model outside the catalogue", with("model", "i9"), "Selecione o modelo da impressora."},
      {"no address", with("connectionAddress", ""), "Informe o endereço de IP da impressora."},
      {"a host name", with("connectionAddress", "printer.local"),
       "Informe um endereço de IP válido."},
      {"a part above 255", with("connectionAddress", "192.168.0.256"),
       "Informe um endereço de IP válido."},
      {"a USB printer without its device",
       json{{"model", "elgin-i9"}, {"connectionType", "usb"}, {"connectionAddress", ""}},
       "Selecione a impressora USB."},
      {"a paper width not offered", with("paperWidth", 76),
       "Selecione a largura do papel: 58mm ou 80mm."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir home;
    const json state = {{"printers", {c.record}}, {"settings", nullptr}};
    auto set = invoke(home, "store_set",
                      {{"path", ".state.dat"}, {"key", printer_state_key}, {"value", state}});
    if (c.refusal == nullptr) {
      EXPECT_EQ(set.status, 0) << set.err;
      // An accepted state comes back unchanged: the record without paperWidth is not completed on
      // the way.
      EXPECT_EQ(stored_printers(home), state);
    } else {
      EXPECT_NE(set.status, 0);
      EXPECT_NE(set.err.find(c.refusal), std::string::npos) << set.err;
      // This home has no defaults file, so null can only mean that the refused value was not
      // stored.
      EXPECT_EQ(stored_printers(home), nullptr) << "nothing is stored";
    }
  }
}

}  // namespace

// libFuzzer target over the bridge's argument handling: a call's argument text goes through the
// same steps as from `pdv invoke` (depth bound, JSON parser) and then the real dispatch with its
// argument rules and the store and system commands, on a private data directory.
// The first byte picks the command; the rest is the argument text.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/call_and_wait.h"
#include "app/headless_windows.h"
#include "bridge/command_table.h"
#include "bridge/store_commands.h"
#include "bridge/system_commands.h"
#include "store/settings_store.h"
#include "store/system_defaults.h"

namespace {

// Commands that answer by themselves, without a window, a keychain or a printer.
constexpr const char* command_names[] = {
    "store_set",   "store_get",       "store_delete",    "store_save",
    "calc_sha256", "get_system_info", "no_such_command",
};

struct bridge_under_test {
  explicit bridge_under_test(std::filesystem::path dir)
      : data_dir(std::move(dir)), stores(data_dir) {
    pdv::bridge::add_store_commands(commands, stores, defaults);
    pdv::bridge::add_system_commands(commands, windows);
  }
  std::filesystem::path data_dir;
  pdv::app::headless_windows windows;
  pdv::store::settings_stores stores;
  pdv::store::system_defaults defaults;  // none: the user's values only
  pdv::bridge::command_table commands;
};

std::filesystem::path fuzz_data_dir() {
  // In memory when possible: store_save flushes each file.
  const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : g_get_tmp_dir();
  return std::filesystem::path(base) / ("pdv-bridge-fuzz-" + std::to_string(getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<bridge_under_test> bridge;
  static unsigned runs = 0;
  // A fresh directory and stores now and then, so that saved names and keys do not pile up.
  if (!bridge || ++runs % 5000 == 0) {
    const auto dir = fuzz_data_dir();
    bridge.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    bridge = std::make_unique<bridge_under_test>(dir);
  }
  if (size < 1) return 0;
  const char* name = command_names[data[0] % std::size(command_names)];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  auto args = pdv::bridge::parse_args_text(text);
  if (!args) return 0;
  auto answer = pdv::app::call_and_wait(bridge->commands, name, args.value());
  if (answer) (void)pdv::to_json_text(answer.value());
  return 0;
}

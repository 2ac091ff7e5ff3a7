#include "app/host.h"

#include "bridge/print_commands.h"
#include "bridge/secret_commands.h"
#include "bridge/store_commands.h"
#include "bridge/system_commands.h"
#include "build_config.h"
#include "store/data_dir.h"

namespace pdv::app {

host::host(std::filesystem::path data_dir, platform::window_host& windows)
    : m_data_dir(std::move(data_dir)), m_settings(m_data_dir), m_secrets(build::bundle_id) {
  bridge::add_print_commands(m_commands, m_print_worker);
  bridge::add_system_commands(m_commands, windows);
  bridge::add_store_commands(m_commands, m_settings);
  bridge::add_secret_commands(m_commands, m_secrets);
}

std::filesystem::path host::window_state_file() const {
  return m_data_dir / store::window_state_file_name;
}

}  // namespace pdv::app

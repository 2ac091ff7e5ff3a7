// Replays every host command fixture of tests/contract through the real dispatch, each scenario
// against a fresh host with an empty data directory.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/call_and_wait.h"
#include "app/headless_windows.h"
#include "app/host.h"
#include "temp_dir.h"

using pdv::json;

namespace {

// Directory iteration has no defined order; sorting makes every run replay the fixtures in the
// same sequence.
std::vector<std::filesystem::path> fixtures() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(PDV_CONTRACT_DIR)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// One step whose command starts with "secret_" is enough to make the whole scenario need a
// keyring.
bool uses_keychain(const json& steps) {
  return std::any_of(steps.begin(), steps.end(), [](const json& step) {
    return step.at("cmd").get<std::string>().starts_with("secret_");
  });
}

// The former journal's scenario serves only the page's fake bridge while the page still calls
// journal_*: the host now keeps its sales in the ledger (ledger.json).
bool is_former_journal(const json& steps) {
  return !steps.empty() && steps[0].at("cmd").get<std::string>().starts_with("journal_");
}

TEST(contract, every_fixture_through_the_real_dispatch) {
  const auto files = fixtures();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const json steps = json::parse(read_text(file));
    ASSERT_TRUE(steps.is_array());
    if (is_former_journal(steps)) continue;
    if (uses_keychain(steps) && !g_getenv("DBUS_SESSION_BUS_ADDRESS")) {
      ADD_FAILURE() << "needs a D-Bus session with a keyring: run under scripts/session-run";
      continue;
    }
    temp_dir dir;
    pdv::app::headless_windows windows;
    pdv::app::host host(dir.path() / "data", windows);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const json& step = steps[i];
      const auto name = step.at("cmd").get<std::string>();
      SCOPED_TRACE("step " + std::to_string(i) + " " + name);
      ASSERT_NE(step.contains("reply"), step.contains("reject")) << "a step has one of the two";
      auto answer = pdv::app::call_and_wait(host.commands(), name, step.value("args", json()));
      if (step.contains("reply")) {
        ASSERT_TRUE(answer) << answer.error_text();
        EXPECT_EQ(pdv::to_json_text(answer.value()), pdv::to_json_text(step["reply"]));
      } else {
        ASSERT_FALSE(answer) << pdv::to_json_text(answer.value());
        EXPECT_EQ(answer.error_text(), step["reject"].get<std::string>());
      }
    }
  }
}

}  // namespace

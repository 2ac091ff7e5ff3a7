// The download goes to a file beside the executable as it arrives and stops at its limit: the
// manifest's size when it gives one, the configured maximum otherwise. A server whose body never
// ends cannot fill the memory or the disk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "update_setup.h"
#include "updater/texts.h"

namespace {

namespace texts = pdv::updater::texts;

// Private memory (data, heap, thread stacks) this process holds now, in bytes.
std::size_t data_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
  statm >> size >> resident >> shared >> text >> lib >> data;
  return data * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

TEST(download_limits, the_download_is_never_held_in_memory) {
  // In a child whose memory may grow by 40 MB at most, a 96 MB download from a body without end
  // must still reach its limit (and be refused there): it goes to the file, not to memory.
  const auto signature = read_text(fixtures / "payload.bin.minisig");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    install_setup setup;
    local_http files({{"/pdv", {200, "", "", "", true}}});
    local_http endpoint({{check_path, {200, manifest("0.0.2", files.base() + "/pdv", signature)}}});
    auto config = setup.config(endpoint);
    config.max_download_bytes = 96u << 20;
    pdv::updater::updater updates(config);
    const bool offered = updates.check().value().available;
    const rlimit cap{data_bytes() + (40u << 20), RLIM_INFINITY};
    ::setrlimit(RLIMIT_DATA, &cap);
    const bool refused = updates.install().error_text() == texts::too_large;
    const bool untouched = read_text(setup.executable) == old_executable;
    ::_exit(offered && refused && untouched ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(download_limits, the_manifests_size_is_the_most_that_is_taken) {
  const auto payload = read_text(fixtures / "payload.bin");
  const auto signature = read_text(fixtures / "payload.bin.minisig");
  const struct {
    const char* name;
    std::size_t size;
    bool installs;
  } cases[] = {
      {"exact size", payload.size(), true},
      {"one byte less than sent", payload.size() - 1, false},
      {"a tenth of what is sent", payload.size() / 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    install_setup setup;
    local_http files({{"/pdv", {200, payload}}});
    local_http endpoint(
        {{check_path, {200, manifest("0.0.2", files.base() + "/pdv", signature, c.size)}}});
    pdv::updater::updater updates(setup.config(endpoint));
    ASSERT_TRUE(updates.check().value().available);
    auto installed = updates.install();
    if (c.installs) {
      ASSERT_TRUE(installed) << installed.error_text();
      EXPECT_EQ(read_text(setup.executable), payload);
    } else {
      EXPECT_EQ(installed.error_text(), texts::too_large);
      setup.expect_untouched();
    }
  }
}

TEST(download_limits, an_endless_body_is_refused_at_the_limit_and_leaves_nothing) {
  const auto signature = read_text(fixtures / "payload.bin.minisig");
  const struct {
    const char* name;
    std::size_t manifest_size;
    std::size_t max_download_bytes;
  } cases[] = {
      {"no size in the manifest", 0, 4u << 20},
      {"the manifest's size", 100 * 1024, 256u << 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    install_setup setup;
    local_http files({{"/pdv", {200, "", "", "", true}}});
    local_http endpoint({{check_path, {200, manifest("0.0.2", files.base() + "/pdv", signature,
                                                     c.manifest_size)}}});
    auto config = setup.config(endpoint);
    config.max_download_bytes = c.max_download_bytes;
    pdv::updater::updater updates(config);
    ASSERT_TRUE(updates.check().value().available);
    EXPECT_EQ(updates.install().error_text(), texts::too_large);
    setup.expect_untouched();
  }
}

TEST(download_limits, a_size_that_is_not_a_byte_count_is_a_bad_manifest) {
  for (const char* size : {"0", "-1", "1.5", "\"1000\"", "null"}) {
    SCOPED_TRACE(size);
    install_setup setup;
    const std::string body =
        R"({"version":"0.0.2","url":"http://127.0.0.1/x","signature":"s","size":)" +
        std::string(size) + "}";
    local_http endpoint({{check_path, {200, body}}});
    pdv::updater::updater updates(setup.config(endpoint));
    EXPECT_EQ(updates.check().error_text(), texts::bad_manifest);
  }
}

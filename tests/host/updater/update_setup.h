// What the check and installation tests share: a manifest, a fake installed executable, and an
// updater configuration that reaches a local listener.
#pragma once

#include <filesystem>
#include <string>

#include "bridge/json.h"
#include "local_http.h"
#include "temp_dir.h"
#include "updater/updater.h"

inline const std::filesystem::path fixtures = PDV_UPDATER_FIXTURES;
inline const std::string old_executable = "#!/bin/sh\necho old\n";

inline std::string manifest(const std::string& version, const std::string& url,
                            const std::string& signature, std::size_t size = 0) {
  pdv::json doc = {{"version", version},
                   {"notes", "Novidades"},
                   {"date", "2026-12-15T10:00:00Z"},
                   {"url", url},
                   {"signature", signature}};
  // A size of 0 leaves the field out, so a manifest without one can be tested as well.
  if (size > 0) doc["size"] = size;
  return doc.dump();
}

struct install_setup {
  temp_dir dir;
  // Built from dir, which must stay declared before it. The executable has the folder "app" to
  // itself, so other files a test puts in dir do not disturb the count in expect_untouched.
  std::filesystem::path executable = dir.path() / "app" / "pdv";

  install_setup() {
    write_text(executable, old_executable);
    std::filesystem::permissions(executable, std::filesystem::perms(0755));
  }

  pdv::updater::updater_config config(const local_http& server) const {
    pdv::updater::updater_config c;
    // The target's braces are percent-encoded and the other two placeholders are plain, so both
    // spellings are exercised. Filled in with "linux", the path must equal check_path.
    c.endpoint =
        server.base() +
        "/v2/check-update/pdv/%7B%7Btarget%7D%7D?version={{current_version}}&arch={{arch}}";
    c.public_key = read_text(fixtures / "test-key.pub");
    // Low enough that the "0.0.2" the tests offer counts as an update.
    c.current_version = "0.0.1";
    c.target = "linux";
    c.arch = "x86_64";
    c.allow_loopback = true;
    c.executable = executable;
    c.check_timeout_s = 5;
    c.download_timeout_s = 5;
    return c;
  }

  // The executable is as it was, with nothing left beside it.
  void expect_untouched() const {
    EXPECT_EQ(read_text(executable), old_executable);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(executable.parent_path()))
      ++files;
    // The executable was just read, so a count of one means it is the only entry.
    EXPECT_EQ(files, 1u);
  }
};

// Has no query, because local_http looks answers up by the path alone.
inline const std::string check_path = "/v2/check-update/pdv/linux";

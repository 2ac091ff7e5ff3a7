// The application updater: asks the update endpoint for a newer version, downloads it, checks
// its minisign signature and puts it in place of the running executable.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "app/result.h"
#include "updater/manifest.h"

namespace pdv::updater {

struct updater_config {
  std::string endpoint;    // URL template with {{target}}, {{current_version}}, {{arch}}
  std::string public_key;  // minisign public key (Base64 of the key file, or the key line)
  std::string current_version;
  std::string target;           // "linux"
  std::string arch;             // "x86_64"
  bool allow_loopback = false;  // development and test builds: plain http to 127.x.y.z
  bool packaged = false;        // installed by the system's package manager: never replaced
  // Release builds: a signature must bind product, version and target ("pdv 1.4.0
  // linux-x86_64"). Development builds also take an unbound one, and say so in the log.
  bool require_binding = false;
  // Self-update off (a user install built without release settings): a check finds nothing
  // without asking anyone, so there is never anything to install.
  bool self_update = true;
  std::filesystem::path executable;  // the file an installation replaces
  std::size_t max_manifest_bytes = 64 * 1024;
  std::size_t max_download_bytes = 256u * 1024 * 1024;
  long check_timeout_s = 20;
  long download_timeout_s = 600;
};

// The answer of a check: an update to apply (version, notes, date), or none.
struct check_answer {
  bool available = false;
  std::string version;
  std::string notes;
  std::string date;
};

class updater {
 public:
  explicit updater(updater_config config);
  updater(const updater&) = delete;
  updater& operator=(const updater&) = delete;

  // A self-updating terminal removes what an interrupted installation left beside its
  // executable; run once, off the start-up path.
  void remove_leftovers() const;

  // Blocking; run off the main thread. Fails with a Portuguese text for the operator. An offer
  // that is not strictly newer than the running version is "no update". Any answer, a failure
  // too, replaces the previous offer: after a failed check there is nothing to install.
  result<check_answer> check();

  // Blocking; run off the main thread. Installs the version offered by the last check: download
  // (streamed to a new file beside the executable, no longer than the manifest's size when it
  // gives one, nor than max_download_bytes), verify, replace. Fails with a Portuguese text; the
  // executable is untouched and nothing is left beside it on any failure.
  status install();

  // Stops a running transfer (on the way out).
  void cancel() { m_cancel = true; }

  const updater_config& config() const { return m_config; }

 private:
  // Whether `trusted_comment` (of the offer's signature) binds it to this product, the offered
  // version and this build's target, as the build requires.
  status check_signed_binding(const manifest& offer, const std::string& trusted_comment) const;

  updater_config m_config;
  std::mutex m_mutex;  // one check or installation at a time; guards m_offer
  std::optional<manifest> m_offer;
  std::atomic<bool> m_cancel{false};
};

// The file this process was started from (resolved now, before any replacement).
std::filesystem::path running_executable();

}  // namespace pdv::updater

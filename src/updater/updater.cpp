/*
 * Carries an update through two blocking steps that share one stored offer. check() fetches the
 * manifest, drops a version that is not newer and keeps the rest in m_offer; install() downloads
 * that offer into a temporary file beside the executable, verifies it there and renames it into
 * place. Both hold m_mutex for their whole run, so they never overlap, while cancel() takes no
 * lock and can reach a transfer in progress. Details of a failure go to the log and the caller
 * gets a short text. A failed installation keeps the offer, so it can be tried again without a new
 * check.
 */
#include "updater/updater.h"

#include <glib.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <system_error>

#include "updater/endpoint.h"
#include "updater/http_fetch.h"
#include "updater/minisign.h"
#include "updater/replace_file.h"
#include "updater/signed_binding.h"
#include "updater/texts.h"
#include "updater/version.h"

namespace pdv::updater {

namespace {

const char* fetch_text(const fetch_error& error) {
  switch (error.kind) {
    case fetch_failure::refused_url:
      return texts::insecure_url;
    case fetch_failure::timeout:
      return texts::timeout;
    case fetch_failure::too_large:
      return texts::too_large;
    case fetch_failure::http_status:
      return texts::server_error;
    case fetch_failure::cancelled:
      return texts::cancelled;
    // install() sorts this kind by its errno before it would come here, so that a full disk gets
    // its own text.
    case fetch_failure::write_failed:
      return texts::install_failed;
    case fetch_failure::network:
      break;
  }
  return texts::no_network;
}

const char* replace_text(replace_failure failure) {
  switch (failure) {
    case replace_failure::no_space:
      return texts::no_space;
    case replace_failure::not_writable:
      return texts::not_writable;
    default:
      return texts::install_failed;
  }
}

// The downloaded file, mapped for the signature check (file-backed: it takes no heap however
// large the update).
class mapped_file {
 public:
  // Size and mapping are taken once, so the download must be complete before this is built. The
  // descriptor is only borrowed: a mapping stays valid after its descriptor is closed.
  explicit mapped_file(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return;
    m_size = static_cast<std::size_t>(info.st_size);
    m_ok = true;
    // mmap refuses a length of 0, so an empty file counts as read and gives an empty view; the
    // signature check then decides on it.
    if (m_size == 0) return;
    m_data = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
    // MAP_FAILED is not a null pointer. Resetting it lets the destructor and bytes() test for null
    // alone.
    if (m_data == MAP_FAILED) {
      m_data = nullptr;
      m_ok = false;
    }
  }
  ~mapped_file() {
    if (m_data) ::munmap(m_data, m_size);
  }
  mapped_file(const mapped_file&) = delete;
  mapped_file& operator=(const mapped_file&) = delete;
  bool ok() const { return m_ok; }
  // The view points into the mapping and must not outlive this object.
  std::string_view bytes() const {
    return m_data ? std::string_view(static_cast<const char*>(m_data), m_size) : std::string_view();
  }

 private:
  void* m_data = nullptr;
  std::size_t m_size = 0;
  bool m_ok = false;
};

}  // namespace

updater::updater(updater_config config) : m_config(std::move(config)) {}

void updater::remove_leftovers() const {
  // The path is empty when running_executable() could not read its link; there is then no file
  // name to derive the leftovers' names from.
  if (m_config.self_update && !m_config.packaged && !m_config.executable.empty())
    remove_interrupted_replacements(m_config.executable);
}

status updater::check_signed_binding(const manifest& offer,
                                     const std::string& trusted_comment) const {
  // For "linux" and "x86_64" this is "linux-x86_64". With version 1.4.0 offered, the comment "pdv
  // 1.4.0 linux-x86_64" is bound; the same comment under an offer of 1.5.0 is a mismatch, which is
  // refused whatever require_binding says.
  const auto target = signed_target(m_config.target, m_config.arch);
  switch (check_binding(trusted_comment, offer.version, target)) {
    case binding_check::bound:
      return ok();
    case binding_check::mismatch:
      g_warning("update: the signature is for '%s', not 'pdv %s %s'", trusted_comment.c_str(),
                offer.version.c_str(), target.c_str());
      return fail(texts::wrong_build);
    case binding_check::unbound:
      break;
  }
  if (m_config.require_binding) {
    g_warning("update: the signature names no version and target ('%s')", trusted_comment.c_str());
    return fail(texts::wrong_build);
  }
  g_message(
      "update: accepting a signature that names no version and target ('%s'), as "
      "development builds do",
      trusted_comment.c_str());
  return ok();
}

result<check_answer> updater::check() {
  std::lock_guard lock(m_mutex);
  // Whatever this check ends in, the previous offer is gone.
  m_offer.reset();
  if (!m_config.self_update) return check_answer{};
  const auto url =
      fill_endpoint(m_config.endpoint, {m_config.target, m_config.current_version, m_config.arch});
  // Fields not set here keep their defaults, among them the connect timeout and the low-speed
  // cut-off.
  fetch_limits limits;
  limits.total_timeout_s = m_config.check_timeout_s;
  limits.max_bytes = m_config.max_manifest_bytes;
  limits.allow_loopback = m_config.allow_loopback;
  auto fetched = http_get(url, limits, &m_cancel);
  if (!fetched) {
    g_warning("update check: %s", fetched.error().detail.c_str());
    return fail(fetch_text(fetched.error()));
  }
  // 204, or an empty body: nothing to offer.
  if (fetched->status == 204 || fetched->body.empty()) return check_answer{};
  auto offer = parse_manifest(fetched->body);
  if (!offer) {
    g_warning("update check: %s", offer.error_text().c_str());
    return fail(texts::bad_manifest);
  }
  // is_newer() is also false for a text that is no version, so without this test a malformed
  // manifest would pass for "no update".
  if (!parse_version(offer.value().version)) {
    g_warning("update check: version '%s' is not a version", offer.value().version.c_str());
    return fail(texts::bad_manifest);
  }
  // A lower or equal version is never offered, whatever the server says.
  if (!is_newer(offer.value().version, m_config.current_version)) return check_answer{};
  // An offer whose signature names another version or machine is not offered at all; the
  // installation checks the binding again once the signature is verified.
  if (const auto signature = parse_signature(offer.value().signature); signature) {
    if (auto bound = check_signed_binding(offer.value(), signature.value().trusted_comment); !bound)
      return fail(bound.error_text());
  }
  // The answer copies its texts before the next line moves the manifest away; the order matters.
  check_answer answer{true, offer.value().version, offer.value().notes, offer.value().date};
  // The only place an offer is stored: each earlier return leaves install() with nothing to
  // install.
  m_offer = std::move(offer.value());
  return answer;
}

status updater::install() {
  std::lock_guard lock(m_mutex);
  if (!m_offer || !is_newer(m_offer->version, m_config.current_version))
    return fail(texts::nothing_to_install);
  if (m_config.packaged) return fail(texts::packaged);
  // Key and signature are parsed before a file is created or a byte is fetched, so a bad one costs
  // no download.
  const auto key = parse_public_key(m_config.public_key);
  if (!key) {
    g_warning("update install: public key: %s", key.error_text().c_str());
    return fail(texts::bad_key);
  }
  const auto signature = parse_signature(m_offer->signature);
  if (!signature) {
    g_warning("update install: %s", signature.error_text().c_str());
    return fail(texts::bad_signature);
  }
  // Before a long download: can the new file be put in place at all?
  new_executable file(m_config.executable);
  // From here on an early return leaves the clean-up to the destructor of `file`, which closes and
  // unlinks the temporary file.
  if (!file.is_open()) {
    g_warning("update install: %s", file.opened().detail.c_str());
    return fail(replace_text(file.opened().failure));
  }
  fetch_limits limits;
  // With the default cap of 268435456 bytes, a manifest size of 12345678 lowers the limit to
  // 12345678; a size of 0, or one above the cap, leaves the cap.
  limits.total_timeout_s = m_config.download_timeout_s;
  // The manifest's size, when it gives one, is the most that is taken.
  limits.max_bytes = m_offer->size > 0 && m_offer->size < m_config.max_download_bytes
                         ? static_cast<std::size_t>(m_offer->size)
                         : m_config.max_download_bytes;
  limits.allow_loopback = m_config.allow_loopback;
  // The body goes into the same open file that is later mapped, verified and renamed; it is not
  // opened again by name in between.
  auto fetched = http_get_to_file(m_offer->url, limits, file.fd(), &m_cancel);
  if (!fetched) {
    g_warning("update download: %s", fetched.error().detail.c_str());
    if (fetched.error().kind == fetch_failure::write_failed)
      return fail(replace_text(replace_error(fetched.error().write_error, "write").failure));
    return fail(fetch_text(fetched.error()));
  }
  // Only verified bytes are ever put in place of the executable.
  const mapped_file downloaded(file.fd());
  if (!downloaded.ok()) {
    g_warning("update install: cannot read back %s", file.path().c_str());
    return fail(texts::install_failed);
  }
  if (auto verified = verify(key.value(), signature.value(), downloaded.bytes()); !verified) {
    g_warning("update install: %s", verified.error_text().c_str());
    return fail(texts::bad_signature);
  }
  // The trusted comment is authentic now: it must name this version and this machine.
  if (auto bound = check_signed_binding(*m_offer, signature.value().trusted_comment); !bound)
    return fail(bound.error_text());
  if (auto replaced = file.put_in_place(); !replaced) {
    g_warning("update install: %s", replaced.detail.c_str());
    return fail(replace_text(replaced.failure));
  }
  g_message("update %s installed into %s", m_offer->version.c_str(), m_config.executable.c_str());
  // m_config.current_version still names the old version, so without this a second install() would
  // download and install the same update again.
  m_offer.reset();
  return ok();
}

std::filesystem::path running_executable() {
  // Linux marks this link's text with " (deleted)" once the file has been renamed over, so the
  // path has to be read before an installation. An unreadable link gives an empty path.
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace pdv::updater

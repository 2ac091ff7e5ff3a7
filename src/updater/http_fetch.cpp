/*
 * Downloads a URL into memory or an open file, with limits on size, time and redirects. Both
 * public functions set up a transfer and pass it to fetch, which checks the address, then makes
 * one request per hop and checks each redirect before following it. While libcurl runs, its
 * callbacks store data in that transfer and note there why they stopped it. Afterwards fetch reads
 * those notes before libcurl's own code, because a callback's abort looks like a general failure
 * to libcurl.
 */
#include "updater/http_fetch.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "updater/endpoint.h"

namespace pdv::updater {

namespace {

struct transfer {
  std::string body;  // when not written to `file`
  int file = -1;     // the body's destination, when given
  // Bytes accepted so far, which is also the file offset of the next write. It never exceeds
  // max_bytes.
  std::size_t received = 0;
  std::size_t max_bytes = 0;
  bool too_large = false;
  int write_error = 0;  // errno of a failed write to `file`
  const std::atomic<bool>* cancel = nullptr;

  // Forgets what an earlier answer (a redirect's) brought.
  bool restart() {
    // Run before every request, the first included, so a file's earlier contents are cut away too.
    // False means ftruncate failed and errno tells why.
    body.clear();
    received = 0;
    return file < 0 || ::ftruncate(file, 0) == 0;
  }
};

// pwrite may take fewer bytes than asked, so the loop goes on from where it stopped. On failure
// errno is left for the caller.
bool write_at(int fd, const char* data, std::size_t bytes, off_t offset) {
  while (bytes > 0) {
    const ssize_t n = ::pwrite(fd, data, bytes, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    bytes -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// libcurl takes any return value other than the byte count it passed as an error and ends the
// transfer. Since received never passes max_bytes, the remaining allowance cannot wrap: with a
// limit of 100 and 90 received, 10 more bytes pass and 11 do not.
std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<transfer*>(user);
  const std::size_t bytes = size * count;
  // Checked before anything is kept: a body without end stops at the limit.
  if (bytes > t->max_bytes - t->received) {
    t->too_large = true;
    return 0;  // aborts the transfer
  }
  if (t->file >= 0) {
    if (!write_at(t->file, data, bytes, static_cast<off_t>(t->received))) {
      t->write_error = errno;
      return 0;
    }
  } else {
    t->body.append(data, bytes);
  }
  t->received += bytes;
  return bytes;
}

// libcurl calls this even while no data arrives, so a cancel is noticed on a stalled connection. A
// nonzero return aborts the transfer; a total of 0 means the size is not known yet.
int on_progress(void* user, curl_off_t download_total, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<transfer*>(user);
  if (t->cancel && t->cancel->load()) return 1;
  // A server that announces more than the limit is stopped before it sends it.
  if (download_total > 0 && static_cast<std::size_t>(download_total) > t->max_bytes) {
    t->too_large = true;
    return 1;
  }
  return 0;
}

bool curl_ready() {
  // The static runs the global initialization once, even with several threads calling, and a
  // failure is remembered as well.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

}  // namespace

namespace {

// One request, no redirects followed: libcurl only reports where a redirect would lead.
struct single_get {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string detail;
  std::string redirect;  // the Location of a 3xx answer, resolved against the request's URL
};

// Performs one request with a fresh handle, writing the body into `t`. An HTTP error status such
// as 404 still leaves `code` at CURLE_OK, so callers must look at both.
single_get get_once(const std::string& url, const fetch_limits& limits, transfer& t) {
  single_get out;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    out.code = CURLE_FAILED_INIT;
    out.detail = "libcurl could not start";
    return out;
  }
  const char* protocols = limits.allow_loopback ? "https,http" : "https";
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
  // Redirects are followed by http_get, one at a time, after checking where they lead.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which is unsafe in a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connect_timeout_s);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.total_timeout_s);
  // Together with the next option, gives up when the speed stays below this many bytes per second
  // for that many seconds.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.low_speed_bytes);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.low_speed_time_s);
  // Only works when the server announces a size; on_data enforces the limit for bodies of unknown
  // length.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  // Progress calls are off by default; without this on_progress would not run and cancelling would
  // have no effect.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "pdv-updater");
  char error_text[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);

  out.code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
  // The string belongs to the curl handle, so it is copied before the handle is freed on return.
  char* redirect = nullptr;
  if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
    out.redirect = redirect;
  out.detail = error_text[0] ? error_text : curl_easy_strerror(out.code);
  return out;
}

// Five redirects allow six requests: at hop 5 a further redirect makes hop + 1 equal 6, and the
// fetch fails.
constexpr int max_redirects = 5;

}  // namespace

namespace {

fetch_result fetch(const std::string& url, const fetch_limits& limits, transfer& t,
                   const std::atomic<bool>* cancel) {
  if (!is_allowed_url(url, limits.allow_loopback))
    return fetch_error{fetch_failure::refused_url, "address not allowed: " + url};
  if (!curl_ready()) return fetch_error{fetch_failure::network, "libcurl could not start"};
  t.max_bytes = limits.max_bytes;
  t.cancel = cancel;
  std::string current = url;
  single_get got;
  for (int hop = 0;; ++hop) {
    if (!t.restart()) {
      // Saved at once, since later calls may change errno.
      const int code = errno;
      return fetch_error{fetch_failure::write_failed, std::strerror(code), 0, code};
    }
    got = get_once(current, limits, t);
    // A 3xx answer without a redirect target also ends the loop, and is reported below as an HTTP
    // status failure.
    if (got.code != CURLE_OK || got.status < 300 || got.status > 399 || got.redirect.empty()) break;
    // Where a redirect leads is checked before anything is sent there: a development build
    // stays on loopback, a release build on HTTPS.
    if (!is_allowed_url(got.redirect, limits.allow_loopback))
      return fetch_error{fetch_failure::refused_url, "redirect refused: " + got.redirect};
    if (hop + 1 > max_redirects)
      return fetch_error{fetch_failure::http_status, "too many redirects", got.status};
    current = got.redirect;
  }
  const CURLcode code = got.code;
  const long status = got.status;
  const std::string& detail = got.detail;
  // The order of these checks matters: the callbacks' own reasons come first, as libcurl would
  // report them only as a write error or an abort.
  if (t.too_large || code == CURLE_FILESIZE_EXCEEDED)
    return fetch_error{fetch_failure::too_large, "larger than " + std::to_string(limits.max_bytes)};
  if (t.write_error != 0)
    return fetch_error{fetch_failure::write_failed, std::strerror(t.write_error), 0, t.write_error};
  // Tested before the result code, so a cancel set just as the transfer finishes still counts as
  // cancelled.
  if (cancel && cancel->load()) return fetch_error{fetch_failure::cancelled, "cancelled"};
  if (code == CURLE_OPERATION_TIMEDOUT) return fetch_error{fetch_failure::timeout, detail};
  if (code == CURLE_UNSUPPORTED_PROTOCOL) return fetch_error{fetch_failure::refused_url, detail};
  if (code != CURLE_OK) return fetch_error{fetch_failure::network, detail};
  if (status < 200 || status > 299)
    return fetch_error{fetch_failure::http_status, "HTTP " + std::to_string(status), status};
  // The body stays in the transfer; http_get moves it into the response.
  return fetch_response{status, {}};
}

}  // namespace

fetch_result http_get(const std::string& url, const fetch_limits& limits,
                      const std::atomic<bool>* cancel) {
  transfer t;
  auto out = fetch(url, limits, t, cancel);
  if (out) out->body = std::move(t.body);
  return out;
}

// Writes from offset 0 whatever the descriptor's current position, and leaves the descriptor open
// for the caller. After a failure the file may hold part of a body or an error page, so its
// contents count only on success.
fetch_result http_get_to_file(const std::string& url, const fetch_limits& limits, int file,
                              const std::atomic<bool>* cancel) {
  transfer t;
  t.file = file;
  return fetch(url, limits, t, cancel);
}

}  // namespace pdv::updater

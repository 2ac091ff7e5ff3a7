#include "updater/http_fetch.h"

#include <curl/curl.h>

#include <memory>

#include "updater/endpoint.h"

namespace pdv::updater {

namespace {

struct transfer {
  std::string body;
  std::size_t max_bytes = 0;
  bool too_large = false;
  const std::atomic<bool>* cancel = nullptr;
};

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<transfer*>(user);
  const std::size_t bytes = size * count;
  if (t->body.size() + bytes > t->max_bytes) {
    t->too_large = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, bytes);
  return bytes;
}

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
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

}  // namespace

fetch_result http_get(const std::string& url, const fetch_limits& limits,
                      const std::atomic<bool>* cancel) {
  fetch_result out;
  if (!is_allowed_url(url, limits.allow_loopback)) {
    out.error = {fetch_failure::refused_url, "address not allowed: " + url, 0};
    return out;
  }
  if (!curl_ready()) {
    out.error = {fetch_failure::network, "libcurl could not start", 0};
    return out;
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    out.error = {fetch_failure::network, "libcurl could not start", 0};
    return out;
  }
  transfer t;
  t.max_bytes = limits.max_bytes;
  t.cancel = cancel;
  const char* protocols = limits.allow_loopback ? "https,http" : "https";
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connect_timeout_s);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.total_timeout_s);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.low_speed_bytes);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.low_speed_time_s);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "pdv-updater");
  char error_text[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);

  const CURLcode code = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // A redirect may have led somewhere the updater must not go; libcurl enforces the protocols,
  // this check also keeps a loopback-only build from following http to another host.
  char* final_url = nullptr;
  curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &final_url);
  const std::string detail = error_text[0] ? error_text : curl_easy_strerror(code);
  if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    out.error = {fetch_failure::too_large, "larger than " + std::to_string(limits.max_bytes), 0};
  } else if (cancel && cancel->load()) {
    out.error = {fetch_failure::cancelled, "cancelled", 0};
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    out.error = {fetch_failure::timeout, detail, 0};
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    out.error = {fetch_failure::refused_url, detail, 0};
  } else if (code != CURLE_OK) {
    out.error = {fetch_failure::network, detail, 0};
  } else if (final_url && !is_allowed_url(final_url, limits.allow_loopback)) {
    out.error = {fetch_failure::refused_url, std::string("redirected to ") + final_url, 0};
  } else if (status < 200 || status > 299) {
    out.error = {fetch_failure::http_status, "HTTP " + std::to_string(status), status};
  } else {
    out.ok = true;
    out.response.status = status;
    out.response.body = std::move(t.body);
  }
  return out;
}

}  // namespace pdv::updater

// HTTP GET with a size limit and timeouts (libcurl): into memory for the update check, straight
// into a file for the download.
#pragma once

#include <atomic>
#include <string>

#include "app/result.h"

namespace pdv::updater {

enum class fetch_failure {
  refused_url,  // not an address the updater may reach
  network,      // no connection, DNS, TLS, reset
  timeout,
  too_large,
  http_status,  // the server answered with an error status
  cancelled,
  write_failed,  // the body could not be written to its file
};

struct fetch_limits {
  long connect_timeout_s = 10;
  long total_timeout_s = 60;
  // Below this many bytes per second for `low_speed_time_s` the transfer is given up.
  long low_speed_bytes = 1024;
  long low_speed_time_s = 20;
  std::size_t max_bytes = 1 << 20;
  bool allow_loopback = false;  // plain http to a loopback address (development and tests)
};

struct fetch_response {
  long status = 0;
  std::string body;  // empty when the body went to a file
};

struct fetch_error {
  fetch_failure kind;
  std::string detail;  // for the log
  long status = 0;
  int write_error = 0;  // errno, with fetch_failure::write_failed
};

// GETs `url`, following at most 5 redirects; each redirect's address is checked before it is
// followed, and one outside the allowed addresses ends the fetch. Answers the
// body of a 2xx status; a 204 answers an empty body. `cancel` (optional) stops the transfer.
using fetch_result = result<fetch_response, fetch_error>;
fetch_result http_get(const std::string& url, const fetch_limits& limits,
                      const std::atomic<bool>* cancel = nullptr);

// The same GET with the body written to `file` (an open, writable descriptor, emptied first)
// as it arrives, so that nothing but the current chunk is held in memory. Past
// `limits.max_bytes` the transfer stops (too_large); the file then holds a partial body.
fetch_result http_get_to_file(const std::string& url, const fetch_limits& limits, int file,
                              const std::atomic<bool>* cancel = nullptr);

}  // namespace pdv::updater

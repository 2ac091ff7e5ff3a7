// The update manifest the endpoint answers:
//   {"version": "0.0.2", "notes": "...", "date": "2026-12-15T10:00:00Z",
//    "url": "https://.../pdv", "signature": "<text of the .minisig file, or its Base64>",
//    "size": 12345678}
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/result.h"

namespace pdv::updater {

struct manifest {
  std::string version;
  std::string notes;
  std::string date;
  std::string url;        // where the new executable is downloaded from
  std::string signature;  // minisign signature text of that executable
  std::uint64_t size = 0;  // the executable's length in bytes; 0 when the manifest gives none
};

// Reads a manifest; version, url and signature are required texts, notes and date optional
// (empty when absent), size an optional positive whole number. Nesting deeper than a manifest needs is refused before anything is built.
result<manifest> parse_manifest(std::string_view text);

}  // namespace pdv::updater

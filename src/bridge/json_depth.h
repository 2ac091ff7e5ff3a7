// A bound on how deeply JSON text nests, checked on the text before anything parses it.
// Parsing is iterative, but copying, printing and freeing a parsed value recurse once per level:
// a value nested tens of thousands deep would overflow the stack.
#pragma once

#include <string_view>

namespace pdv {

// Arrays and objects inside one another, counting the outermost as 1; no real document of this
// system comes near it.
inline constexpr int max_json_depth = 256;

// Whether `text` opens more than `limit` arrays or objects inside one another. Brackets inside
// strings do not count. Meant for text that is parsed afterwards: it does not validate.
inline bool json_nesting_exceeds(std::string_view text, int limit = max_json_depth) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace pdv

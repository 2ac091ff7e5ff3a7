// The two embedded faces (Liberation Sans Regular and Bold), parsed for one render call.
#pragma once

#include <stb/stb_truetype.h>

#include "print/print_error.h"

namespace pdv::print {

struct font_face {
  stbtt_fontinfo info{};
  int ascent = 0;   // font units above the baseline (hhea)
  int descent = 0;  // font units below the baseline, negative (hhea)
};

struct font_set {
  font_face regular;
  font_face bold;
};

// Parses both embedded faces; the missing-value failure when one cannot be parsed. The faces
// point into the program's read-only data, so a font_set may be copied freely.
result<font_set> load_fonts();

}  // namespace pdv::print

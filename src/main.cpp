// pdv: the box-office terminal. `pdv [--automation]` opens the windows;
// `pdv invoke COMMAND [JSON]` runs one host command without them.
#include <cstdio>
#include <string_view>

#include "app/application.h"
#include "app/process_limits.h"

int main(int argc, char** argv) {
  pdv::app::raise_open_file_limit();
  if (argc >= 2 && std::string_view(argv[1]) == "invoke") {
    if (argc < 3 || argc > 4) {
      std::fprintf(stderr, "usage: %s invoke COMMAND [JSON]\n", argv[0]);
      return 2;
    }
    return pdv::app::run_invoke(argv[2], argc == 4 ? argv[3] : "");
  }
  pdv::app::run_options options;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--automation") options.automation = true;
  }
  return pdv::app::run_windowed(options, argc, argv);
}

// Writes the application icon at the standard hicolor sizes: icon_sizes SOURCE.png OUT_DIR N...
// (OUT_DIR/NxN/apps/NAME.png, where NAME is the source file's name).
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  // The program name, source, folder, name and at least one size make five; sizes start at
  // argv[4].
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s SOURCE.png OUT_DIR NAME SIZE...\n", argv[0]);
    return 2;
  }
  GError* error = nullptr;
  GdkPixbuf* source = gdk_pixbuf_new_from_file(argv[1], &error);
  if (!source) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error->message);
    return 1;
  }
  for (int i = 4; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    // atoi gives 0 for a word with no leading number, so such a word ends the run here, after the
    // sizes before it were written.
    if (size <= 0) return 2;
    const auto dir = std::filesystem::path(argv[2]) /
                     (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::filesystem::create_directories(dir);
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(source, size, size, GDK_INTERP_HYPER);
    const auto file = (dir / (std::string(argv[3]) + ".png")).string();
    // A failed scale returns null without setting an error, so the message below falls back to its
    // own text.
    if (!scaled || !gdk_pixbuf_save(scaled, file.c_str(), "png", &error, nullptr)) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), error ? error->message : "cannot scale");
      return 1;
    }
    g_object_unref(scaled);
  }
  g_object_unref(source);
  return 0;
}

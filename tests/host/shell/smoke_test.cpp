// Starts the real application on the display, waits for the page to end the splash phase, and
// looks at the X windows: the main window shown, the splash window gone. Then stops it.
#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <map>

#include "store/window_state.h"
#include "temp_dir.h"

namespace {

constexpr const char* splash_closed_line = "splash closed, main window shown";

// Window role → whether it is mapped, for the top-level windows of the display.
std::map<std::string, bool> toplevel_windows() {
  std::map<std::string, bool> found;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return found;
  const Atom role = XInternAtom(display, "WM_WINDOW_ROLE", False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, children[i], role, 0, 64, False, XA_STRING, &type, &format,
                           &items, &left, &value) == Success &&
        value) {
      XWindowAttributes attributes;
      XGetWindowAttributes(display, children[i], &attributes);
      found[reinterpret_cast<char*>(value)] = attributes.map_state == IsViewable;
      XFree(value);
    }
  }
  if (children) XFree(children);
  XCloseDisplay(display);
  return found;
}

// Reads the child's stderr until `line` appears or `timeout` passes.
bool wait_for_line(int fd, const std::string& line, std::chrono::seconds timeout,
                   std::string& seen) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
    if (seen.find(line) != std::string::npos) return true;
  }
  return false;
}

TEST(smoke, splash_then_main_window) {
  if (!g_getenv("DISPLAY")) GTEST_SKIP() << "no display: run under scripts/session-run";
  temp_dir dir;
  gchar** env = g_get_environ();
  env = g_environ_setenv(env, "XDG_DATA_HOME", (dir.path() / "data").c_str(), TRUE);
  env = g_environ_setenv(env, "XDG_CACHE_HOME", (dir.path() / "cache").c_str(), TRUE);
  gchar* argv[] = {const_cast<gchar*>(PDV_EXECUTABLE), nullptr};
  GPid pid = 0;
  int err_fd = -1;
  ASSERT_TRUE(g_spawn_async_with_pipes(nullptr, argv, env, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                       nullptr, &pid, nullptr, nullptr, &err_fd, nullptr));
  g_strfreev(env);

  std::string log;
  const bool closed = wait_for_line(err_fd, splash_closed_line, std::chrono::seconds(90), log);
  const auto windows = toplevel_windows();
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(err_fd);

  ASSERT_TRUE(closed) << "the page never ended the splash phase; log:\n" << log;
  ASSERT_TRUE(windows.contains("main")) << log;
  EXPECT_TRUE(windows.at("main"));
  EXPECT_FALSE(windows.contains("splashscreen"));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;

  // The exit recorded the main window visible, so it shows at once next time.
  const auto state_file = dir.path() / "data" / "br.com.bilhera.pdv" / ".window-state";
  auto records = pdv::store::decode_window_records(read_text(state_file));
  ASSERT_TRUE(records) << records.error_text();
  ASSERT_TRUE(records.value().contains("main"));
  EXPECT_TRUE(records.value().at("main").visible);
}

}  // namespace

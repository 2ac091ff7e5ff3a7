// The real application on the display: the splash phase ends with the main window shown and the
// splash window gone; a second launch by the same user hands over to the running terminal; the
// files it leaves are the user's alone.
#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <sys/stat.h>

#include <chrono>
#include <map>

#include "process.h"
#include "store/window_state.h"
#include "temp_dir.h"

namespace {

constexpr const char* splash_closed_line = "splash closed, main window shown";

// What the display knows of one top-level window.
struct x_window {
  bool mapped = false;
  std::string wm_class;  // instance and class, as "instance.class"
  std::string application_id;
  bool has_icon = false;
};

std::string text_property(Display* display, Window window, const char* name, Atom type) {
  Atom got_type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* value = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                         &got_type, &format, &items, &left, &value) == Success &&
      value) {
    text.assign(reinterpret_cast<char*>(value), items);
    XFree(value);
  }
  return text;
}

// Window role → what the display knows of it, for the top-level windows of the display.
std::map<std::string, x_window> toplevel_windows() {
  std::map<std::string, x_window> found;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return found;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count; ++i) {
    const std::string role = text_property(display, children[i], "WM_WINDOW_ROLE", XA_STRING);
    if (role.empty()) continue;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, children[i], &attributes);
    x_window& w = found[role];
    w.mapped = attributes.map_state == IsViewable;
    w.wm_class = text_property(display, children[i], "WM_CLASS", XA_STRING);
    if (const auto nul = w.wm_class.find('\0'); nul != std::string::npos) {
      w.wm_class[nul] = '.';
      if (!w.wm_class.empty() && w.wm_class.back() == '\0') w.wm_class.pop_back();
    }
    w.application_id = text_property(display, children[i], "_GTK_APPLICATION_ID",
                                     XInternAtom(display, "UTF8_STRING", False));
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* icon = nullptr;
    if (XGetWindowProperty(display, children[i], XInternAtom(display, "_NET_WM_ICON", False), 0, 2,
                           False, XA_CARDINAL, &type, &format, &items, &left, &icon) == Success &&
        icon) {
      w.has_icon = items > 0;
      XFree(icon);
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

// The terminal started in the background with its own data, cache and state folders under
// `home`; its stderr is read through `err_fd`.
struct running_terminal {
  GPid pid = 0;
  int err_fd = -1;
};

std::vector<std::string> terminal_env(const std::filesystem::path& home) {
  return {"XDG_DATA_HOME=" + (home / "data").string(),
          "XDG_CACHE_HOME=" + (home / "cache").string(),
          "XDG_STATE_HOME=" + (home / "state").string()};
}

running_terminal start_terminal(const std::filesystem::path& home) {
  gchar** env = g_get_environ();
  for (const auto& e : terminal_env(home)) {
    const auto eq = e.find('=');
    env = g_environ_setenv(env, e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), TRUE);
  }
  gchar* argv[] = {const_cast<gchar*>(PDV_EXECUTABLE), nullptr};
  running_terminal t;
  EXPECT_TRUE(g_spawn_async_with_pipes(nullptr, argv, env, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                       nullptr, &t.pid, nullptr, nullptr, &t.err_fd, nullptr));
  g_strfreev(env);
  return t;
}

// Stops the terminal as the desktop does at log-out; answers its exit status.
int stop_terminal(running_terminal& t) {
  kill(t.pid, SIGTERM);
  int status = 0;
  waitpid(t.pid, &status, 0);
  close(t.err_fd);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(smoke, splash_then_main_window) {
  if (!g_getenv("DISPLAY")) GTEST_SKIP() << "no display: run under scripts/session-run";
  temp_dir dir;
  auto terminal = start_terminal(dir.path());
  const int err_fd = terminal.err_fd;
  std::string log;
  const bool closed = wait_for_line(err_fd, splash_closed_line, std::chrono::seconds(90), log);
  const auto windows = toplevel_windows();
  const int status = stop_terminal(terminal);

  ASSERT_TRUE(closed) << "the page never ended the splash phase; log:\n" << log;
  ASSERT_TRUE(windows.contains("main")) << log;
  EXPECT_TRUE(windows.at("main").mapped);
  EXPECT_FALSE(windows.contains("splashscreen"));
  EXPECT_EQ(status, 0) << log;
  // Named and drawn as the desktop entry (br.com.bilhera.pdv.desktop, StartupWMClass=pdv) says.
  EXPECT_EQ(windows.at("main").wm_class, "pdv.pdv");
  EXPECT_EQ(windows.at("main").application_id, "br.com.bilhera.pdv");
  EXPECT_TRUE(windows.at("main").has_icon);

  // The exit recorded the main window visible, so it shows at once next time.
  const auto state_file = dir.path() / "data" / "br.com.bilhera.pdv" / ".window-state";
  auto records = pdv::store::decode_window_records(read_text(state_file));
  ASSERT_TRUE(records) << records.error_text();
  ASSERT_TRUE(records.value().contains("main"));
  EXPECT_TRUE(records.value().at("main").visible);
}

// A second launch by the same user raises the running terminal and ends with status 0, while
// `pdv invoke` still runs beside it; once the terminal has ended, a launch starts one again.
TEST(smoke, a_second_launch_hands_over_to_the_running_terminal) {
  if (!g_getenv("DISPLAY")) GTEST_SKIP() << "no display: run under scripts/session-run";
  temp_dir dir;
  // The terminal makes its files private whatever mask it was started with.
  const mode_t caller_mask = umask(022);
  auto first = start_terminal(dir.path());
  std::string log;
  ASSERT_TRUE(wait_for_line(first.err_fd, splash_closed_line, std::chrono::seconds(90), log))
      << "the page never ended the splash phase; log:\n"
      << log;

  const auto second = run_process({PDV_EXECUTABLE}, terminal_env(dir.path()));
  EXPECT_EQ(second.exit_status, 0) << second.err;
  EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
  const bool raised = wait_for_line(first.err_fd, "another launch: the main window was raised",
                                    std::chrono::seconds(30), log);
  const auto beside =
      run_process({PDV_EXECUTABLE, "invoke", "get_system_info"}, terminal_env(dir.path()));
  EXPECT_EQ(stop_terminal(first), 0) << log;
  EXPECT_TRUE(raised) << log;
  EXPECT_EQ(beside.exit_status, 0) << beside.err;

  auto again = start_terminal(dir.path());
  std::string again_log;
  EXPECT_TRUE(wait_for_line(again.err_fd, splash_closed_line, std::chrono::seconds(90), again_log))
      << "a launch after the terminal ended did not start one; log:\n"
      << again_log;
  EXPECT_EQ(stop_terminal(again), 0) << again_log;
  umask(caller_mask);

  // Settings, window state, logs, the web view's storage and cache: 0600 files in 0700 folders.
  std::vector<std::string> open_to_others;
  std::size_t files = 0;
  for (const char* kind : {"data", "cache", "state"}) {
    const auto root = dir.path() / kind / "br.com.bilhera.pdv";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      struct stat info {};
      if (lstat(entry.path().c_str(), &info) != 0 || S_ISLNK(info.st_mode)) continue;
      const mode_t expected = S_ISDIR(info.st_mode) ? 0700 : 0600;
      if (!S_ISDIR(info.st_mode)) ++files;
      if ((info.st_mode & 0777) != expected) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", info.st_mode & 0777);
        open_to_others.push_back(entry.path().string() + " " + mode);
      }
    }
  }
  EXPECT_GT(files, 2u);
  EXPECT_TRUE(open_to_others.empty())
      << open_to_others.size() << " open, such as " << open_to_others.front();
}

}  // namespace

// The real application on the display when its page's web process goes away during the start:
// the main page is loaded again while the splash says so, and the main window comes up; when
// the tries run out the operator is told to start the terminal again.
#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;

struct terminal {
  GPid pid = 0;
  int err_fd = -1;
  std::string log;  // its stderr so far

  // Reads stderr until `line` appears or `timeout` passes.
  bool wait_for(const std::string& line, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (log.find(line) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      pollfd p{err_fd, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(err_fd, buffer, sizeof buffer);
      if (n <= 0) return false;
      log.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
};

terminal start_terminal(const std::filesystem::path& home, const std::vector<std::string>& env) {
  gchar** envp = g_get_environ();
  std::vector<std::string> all = {"XDG_DATA_HOME=" + (home / "data").string(),
                                  "XDG_CACHE_HOME=" + (home / "cache").string(),
                                  "XDG_STATE_HOME=" + (home / "state").string()};
  all.insert(all.end(), env.begin(), env.end());
  for (const auto& e : all) {
    const auto eq = e.find('=');
    envp = g_environ_setenv(envp, e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), TRUE);
  }
  gchar* argv[] = {const_cast<gchar*>(PDV_EXECUTABLE), nullptr};
  terminal t;
  EXPECT_TRUE(g_spawn_async_with_pipes(nullptr, argv, envp, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                       nullptr, &t.pid, nullptr, nullptr, &t.err_fd, nullptr));
  g_strfreev(envp);
  return t;
}

int stop_terminal(terminal& t) {
  kill(t.pid, SIGTERM);
  int status = 0;
  waitpid(t.pid, &status, 0);
  close(t.err_fd);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The WebKit web processes the terminal started (its children of that name) that are past their
// launch: WebKit ends the host when a web process dies before it has sent its id, which it does
// before it starts its threads.
std::set<pid_t> running_web_processes(GPid parent) {
  std::set<pid_t> found;
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    std::ifstream status("/proc/" + std::string(entry->d_name) + "/status");
    std::string line, name;
    pid_t ppid = 0;
    int threads = 0;
    while (std::getline(status, line)) {
      if (line.starts_with("Name:")) name = line.substr(line.find_first_not_of(" \t", 5));
      if (line.starts_with("PPid:")) ppid = std::atoi(line.c_str() + 5);
      if (line.starts_with("Threads:")) threads = std::atoi(line.c_str() + 8);
    }
    if (ppid == parent && name.starts_with("WebKitWebProces") && threads >= 4) found.insert(pid);
  }
  if (proc) closedir(proc);
  return found;
}

// Kills the terminal's running web processes once at least `count` of them run (the main page
// and the splash each have one); true when they were killed within `timeout`.
bool kill_web_processes_when_started(GPid parent, std::chrono::milliseconds timeout,
                                     std::size_t count = 2) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto found = running_web_processes(parent);
    if (found.size() >= count) {
      for (pid_t pid : found) kill(pid, SIGKILL);
      return true;
    }
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// Mapped top-level windows of the display: their WM_WINDOW_ROLE, or their title when they
// have no role (dialogs).
std::set<std::string> mapped_windows() {
  std::set<std::string> names;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return names;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, children[i], &attributes);
    if (attributes.map_state != IsViewable) continue;
    for (auto [property, type] :
         {std::pair{"WM_WINDOW_ROLE", XA_STRING}, std::pair{"_NET_WM_NAME", utf8}}) {
      Atom got = 0;
      int format = 0;
      unsigned long items = 0, left = 0;
      unsigned char* value = nullptr;
      if (XGetWindowProperty(display, children[i], XInternAtom(display, property, False), 0, 1024,
                             False, type, &got, &format, &items, &left, &value) == Success &&
          value) {
        names.insert(std::string(reinterpret_cast<char*>(value), items));
        XFree(value);
        break;
      }
    }
  }
  if (children) XFree(children);
  XCloseDisplay(display);
  return names;
}

constexpr const char* splash_closed = "splash closed, main window shown";

TEST(web_process_recovery, a_web_process_killed_during_the_start_is_replaced) {
  if (!g_getenv("DISPLAY")) GTEST_SKIP() << "no display: run under scripts/session-run";
  temp_dir dir;
  auto t = start_terminal(dir.path(), {});
  ASSERT_TRUE(kill_web_processes_when_started(t.pid, 30s)) << "no web process started";

  const bool retried = t.wait_for("loading the main page again (try 1 of 3)", 60s);
  const bool told = t.wait_for("the splash says the interface is opened again (1 of 3)", 5s);
  const bool closed = t.wait_for(splash_closed, 90s);
  const auto windows = mapped_windows();
  EXPECT_EQ(stop_terminal(t), 0) << t.log;

  EXPECT_TRUE(retried) << t.log;
  EXPECT_TRUE(told) << t.log;
  ASSERT_TRUE(closed) << "the main page never came up again; log:\n" << t.log;
  EXPECT_TRUE(windows.contains("main")) << t.log;
  EXPECT_FALSE(windows.contains("splashscreen")) << t.log;
  // The support log keeps why.
  std::ifstream support(dir.path() / "state" / "br.com.bilhera.pdv" / "logs" / "pdv.log");
  const std::string kept((std::istreambuf_iterator<char>(support)), {});
  EXPECT_NE(kept.find("the web process ended"), std::string::npos) << kept;
}

// However the page fails to come up, the tries are bounded: then the splash stays with the way
// out, and a dialog over it says to start the terminal again.
TEST(web_process_recovery, the_tries_run_out_with_a_way_out) {
  if (!g_getenv("DISPLAY")) GTEST_SKIP() << "no display: run under scripts/session-run";
  struct failing_start {
    const char* what;
    std::vector<std::string> env;
    bool kill_each_process;
  };
  const failing_start cases[] = {
      {"every web process is killed", {"PDV_START_TRIES=1"}, true},
      // No page can call the host within a millisecond of its load: the watch of a page that
      // never reports.
      {"the page never reports in time", {"PDV_START_TRIES=2", "PDV_START_REPORT_MS=1"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    auto t = start_terminal(dir.path(), c.env);
    bool gave_up = false;
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    while (!gave_up && std::chrono::steady_clock::now() < deadline) {
      if (c.kill_each_process) kill_web_processes_when_started(t.pid, 20ms, 1);
      gave_up = t.wait_for("giving up", 5ms);
    }
    const bool told = t.wait_for("the splash says the interface cannot be opened", 5s);
    std::set<std::string> windows;
    for (int i = 0; i < 100 && !windows.contains("Não foi possível abrir a interface."); ++i) {
      std::this_thread::sleep_for(100ms);
      windows = mapped_windows();
    }
    EXPECT_TRUE(gave_up) << t.log;
    EXPECT_TRUE(told) << t.log;
    EXPECT_TRUE(windows.contains("Não foi possível abrir a interface.")) << t.log;
    EXPECT_TRUE(windows.contains("splashscreen")) << t.log;
    EXPECT_FALSE(windows.contains("main")) << t.log;
    EXPECT_EQ(t.log.find(splash_closed), std::string::npos) << t.log;
    EXPECT_EQ(stop_terminal(t), 0) << t.log;
  }
}

}  // namespace

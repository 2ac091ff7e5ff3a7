// Runs the real `pdv` executable as a child process and collects what it says.
#pragma once

#include <glib.h>

#include <string>
#include <vector>

struct process_outcome {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// Runs `args` (argv[0] first) with `env` added to (or replacing in) the test's environment.
inline process_outcome run_process(const std::vector<std::string>& args,
                                   const std::vector<std::string>& env = {}) {
  std::vector<gchar*> argv;
  for (const auto& a : args) argv.push_back(const_cast<gchar*>(a.c_str()));
  argv.push_back(nullptr);
  gchar** envp = g_get_environ();
  for (const auto& e : env) {
    const auto eq = e.find('=');
    envp = g_environ_setenv(envp, e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), TRUE);
  }
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint wait_status = 0;
  process_outcome outcome;
  if (g_spawn_sync(nullptr, argv.data(), envp, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err,
                   &wait_status, nullptr)) {
    outcome.exit_status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    outcome.out = out ? out : "";
    outcome.err = err ? err : "";
  }
  g_free(out);
  g_free(err);
  g_strfreev(envp);
  return outcome;
}

// `pdv invoke`: the real executable, its output and exit status, and the keychain when the
// Secret Service cannot be reached.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <iostream>

#include "build_config.h"
#include "process.h"
#include "temp_dir.h"

namespace {

// `out` is compared whole, while `err_contains` is looked for within the error output. An empty
// `err_contains` is found in any text, so it asserts nothing.
struct invoke_case {
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err_contains;
};

TEST(invoke, answers_and_rejections) {
  // One data directory serves all the cases, though each is a process of its own. That lets
  // `store_get` read what the `store_set` before it left on disk, so those two must keep their
  // order.
  temp_dir dir;
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + dir.path().string()};
  // Answers are printed as JSON plus a newline, so the digest comes out in quotes and a command
  // without a result prints `null`. Status 1 is a command that was rejected, 2 a command line that
  // could not be understood.
  const invoke_case cases[] = {
      {{"calc_sha256", R"({"payload":"abc"})"},
       0,
       "\"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\"\n",
       ""},
      {{"foo"}, 1, "", "command foo not found\n"},
      {{"get_system_info"},
       0,
       R"({"os":{"name":"unix","platform":"linux","arch":"x86_64"},"app":{"version":"0.0.1"}})"
       "\n",
       ""},
      {{"calc_sha256", "{not json"}, 2, "", "not valid JSON"},
      // Set without save: the exit save of the run writes it.
      {{"store_set", R"({"path":".state.dat","key":"k","value":[1]})"}, 0, "null\n", ""},
      {{"store_get", R"({"path":".state.dat","key":"k"})"}, 0, "[1]\n", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {PDV_EXECUTABLE, "invoke"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto ran = run_process(argv, env);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(ran.exit_status, c.status) << ran.err;
    EXPECT_EQ(ran.out, c.out);
    EXPECT_NE(ran.err.find(c.err_contains), std::string::npos) << ran.err;
  }
}

// The command line answers without a display (a packager's build machine, a support script over
// SSH); the windowed run without one fails with its own text.
TEST(command_line, answers_without_a_display) {
  temp_dir dir;
  // The display variables are set to empty and not merely left out, so that a display of the
  // machine running the tests is not picked up.
  const std::vector<std::string> no_display = {
      "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_DATA_HOME=" + dir.path().string()};
  // The cases with status 2 fail on the arguments alone. The last one, without arguments, is the
  // windowed run: it gets past the arguments and fails with 1 when it needs a display.
  const invoke_case cases[] = {
      {{"--version"}, 0, "Bilhera - PDV 0.0.1\n", ""},
      {{"-V"}, 0, "Bilhera - PDV 0.0.1\n", ""},
      {{"--frobnicate"}, 2, "", "Unknown option --frobnicate"},
      {{"print-everything"}, 2, "", "unexpected argument \"print-everything\""},
      {{"invoke"}, 2, "", "usage:"},
      {{"invoke", "calc_sha256", "{}", "extra"}, 2, "", "usage:"},
      {{}, 1, "", "cannot open the display"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {PDV_EXECUTABLE};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto ran = run_process(argv, no_display);
    // The windowed case has no arguments, so `args[0]` may not be read without this check.
    SCOPED_TRACE(c.args.empty() ? "(no arguments)" : c.args[0]);
    EXPECT_EQ(ran.exit_status, c.status) << ran.err;
    EXPECT_EQ(ran.out, c.out);
    EXPECT_NE(ran.err.find(c.err_contains), std::string::npos) << ran.err;
  }

  const auto help = run_process({PDV_EXECUTABLE, "--help"}, no_display);
  EXPECT_EQ(help.exit_status, 0) << help.err;
  // The pieces are searched for one by one, so the help can be reworded or laid out anew as long
  // as it still names the options, the exit statuses and these outcomes.
  for (const char* part : {"[invoke COMMAND [JSON]]", "--automation", "--version",
                           "Exit status:", "already running", "not JSON"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part << " missing in:\n" << help.out;
}

// Opening the ledger checks and updates the whole file: a command that never reads it leaves even
// a damaged one as it lies, and the first ledger command finds the damage.
TEST(invoke, only_a_ledger_command_opens_the_ledger) {
  temp_dir dir;
  // The executable appends the bundle id to `XDG_DATA_HOME`. The damaged file has to lie in
  // exactly that directory, or the commands below would leave it alone for the wrong reason.
  const auto data_dir = dir.path() / pdv::build::bundle_id;
  std::filesystem::create_directories(data_dir);
  const auto ledger = data_dir / "ledger.sqlite3";
  const std::string damaged = "not a database, and never looked at";
  write_text(ledger, damaged);
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + dir.path().string()};
  // These commands use no ledger, yet `store_get` does read the same data directory, so it shows
  // that touching the directory is not enough to open the ledger.
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"get_system_info"},
                                             {"calc_sha256", R"({"payload":"abc"})"},
                                             {"store_get", R"({"path":".state.dat","key":"k"})"}}) {
    std::vector<std::string> argv = {PDV_EXECUTABLE, "invoke"};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto ran = run_process(argv, env);
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(ran.exit_status, 0) << ran.err;
    EXPECT_EQ(read_text(ledger), damaged);
    // The content check above would miss a file made next to the ledger, such as a WAL or a copy
    // kept aside. Any other name containing "ledger" counts as a sign that it was opened.
    for (const auto& entry : std::filesystem::directory_iterator(data_dir))
      EXPECT_TRUE(entry.path() == ledger ||
                  entry.path().filename().string().find("ledger") == std::string::npos)
          << entry.path() << " made beside the ledger";
  }
  // The account has no sales and the file is garbage, yet the command succeeds: damage is reported
  // inside the answer, not by the exit status.
  const auto status =
      run_process({PDV_EXECUTABLE, "invoke", "ledger_status", R"({"account":"caixa"})"}, env);
  EXPECT_EQ(status.exit_status, 0) << status.err;
  EXPECT_NE(status.out.find("\"recovered\""), std::string::npos) << status.out;
  // The rebuilt ledger now stands under the old name, so the text written above can no longer be
  // there.
  EXPECT_NE(read_text(ledger), damaged);
}

TEST(invoke, keychain_unreachable_rejects_instead_of_answering_null) {
  temp_dir dir;
  // The bus address names a socket in the fresh directory that nobody created, so connecting fails
  // at once. This is the opposite of the timeout test, where the keyring is reachable but silent.
  const std::vector<std::string> env = {
      "XDG_DATA_HOME=" + dir.path().string(),
      "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dir.path() / "no-bus").string()};
  // Reading, writing and deleting are each tried, since an unreachable keychain must not pass for
  // a missing secret in one, nor for success in the others.
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"secret_get", R"({"key":"k"})"},
                                             {"secret_set", R"({"key":"k","value":"v"})"},
                                             {"secret_delete", R"({"key":"k"})"}}) {
    const auto ran = run_process({PDV_EXECUTABLE, "invoke", args[0], args[1]}, env);
    EXPECT_EQ(ran.exit_status, 1) << args[0];
    EXPECT_EQ(ran.out, "") << args[0];
    EXPECT_NE(ran.err.find("keychain unreachable"), std::string::npos) << ran.err;
  }
}

}  // namespace

namespace {

// A keyring that never answers (its daemon stopped, as when it waits on a password prompt) must
// not hang the caller: the call rejects after the timeout.
TEST(invoke, keychain_that_never_answers_times_out) {
  temp_dir dir;
  // The first `secret_get` runs while the daemon still answers. `kill -STOP` then freezes it with
  // its bus name still held, so the second call reaches it and waits. The exit status is saved
  // before `echo` can overwrite it. `kill -CONT` comes before the last `kill` because a stopped
  // process does not act on the termination signal until it is resumed.
  const std::string script = R"sh(
    echo -n pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    # The daemon takes its bus name a moment after it forks: on a busy machine, ask until it has.
    for _ in $(seq 100); do
      pid=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.secrets 2>/dev/null |
        sed -E 's/.*uint32 ([0-9]+).*/\1/')
      [ -n "$pid" ] && break
      sleep 0.1
    done
    [ -n "$pid" ] || { echo "the keyring daemon never took its bus name" >&2; exit 2; }
    "$1" invoke secret_get '{"key":"k"}' >/dev/null 2>&1
    kill -STOP "$pid"
    start=$(date +%s%N)
    "$1" invoke secret_get '{"key":"k"}'
    status=$?
    echo "elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))" >&2
    kill -CONT "$pid"; kill "$pid"
    exit $status)sh";
  // `dbus-run-session` starts a private bus, and `HOME` points into the temporary directory, which
  // keeps the keyring of whoever runs the tests out of it. The `_` fills `$0`, so the executable
  // arrives as `$1`.
  const auto ran = run_process(
      {"dbus-run-session", "--", "bash", "-c", script, "_", PDV_EXECUTABLE},
      {"HOME=" + dir.path().string(), "XDG_DATA_HOME=" + (dir.path() / "data").string()});
  // The script exits with 2 when the daemon did not come up, so a failed setup is not mistaken for
  // the expected rejection with 1.
  EXPECT_EQ(ran.exit_status, 1) << ran.err;
  EXPECT_NE(ran.err.find("keychain did not answer in time"), std::string::npos) << ran.err;
  const auto at = ran.err.find("elapsed_ms=");
  ASSERT_NE(at, std::string::npos) << ran.err;
  // The label "elapsed_ms=" is 11 characters long, so the output starts at the number; the newline
  // that `echo` wrote ends the line.
  std::cout << "keychain timeout answered after " << ran.err.substr(at + 11);
}

}  // namespace

// Child processes of the suite: each runs in a process group of its own so that stopping it also
// stops whatever it started (WebKitWebDriver starts the application; npm/tsx start node).
import { spawn } from 'node:child_process';
import { createWriteStream } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';

// Groups still running when this process exits (a hung scenario that the runner abandons) are
// killed on the way out, so nothing the suite started outlives it.
const running_groups = new Set();
process.on('exit', () => {
  for (const pgid of running_groups) signal_group(pgid, 'SIGKILL');
});
for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
  process.once(signal, () => process.exit(1));
}

/**
 * Starts `command` and resolves once a line of its output matches `ready` (or at once when
 * `ready` is null). Output is appended to `log_path`. Rejects when the process ends first or
 * `timeout_ms` passes, stopping it in both cases.
 */
export async function start_process({
  name,
  command,
  args = [],
  cwd,
  env,
  ready,
  log_path,
  timeout_ms = 20000,
}) {
  const log = createWriteStream(log_path, { flags: 'a' });
  const child = spawn(command, args, {
    cwd,
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true,
  });
  const handle = new child_handle(name, child, log);
  if (!ready) return handle;

  let output = '';
  try {
    await new Promise((resolve_ready, reject) => {
      const timer = setTimeout(
        () => reject(new Error(`${name} not ready after ${timeout_ms} ms; output:\n${output}`)),
        timeout_ms,
      );
      const watch = (chunk) => {
        output += chunk.toString();
        const match = output.match(ready);
        if (match) {
          clearTimeout(timer);
          handle.ready_match = match;
          resolve_ready();
        }
      };
      child.stdout.on('data', watch);
      child.stderr.on('data', watch);
      child.once('exit', (code, signal) => {
        clearTimeout(timer);
        reject(
          new Error(`${name} ended before it was ready (${signal ?? code}); output:\n${output}`),
        );
      });
      child.once('error', (error) => {
        clearTimeout(timer);
        reject(new Error(`${name} could not start: ${error.message}`));
      });
    });
  } catch (error) {
    await handle.stop();
    throw error;
  }
  return handle;
}

class child_handle {
  constructor(name, child, log) {
    this.name = name;
    this.child = child;
    this.pgid = child.pid;
    running_groups.add(this.pgid);
    this.ready_match = null;
    this.exited = new Promise((resolve) => child.once('close', resolve));
    child.stdout.pipe(log, { end: false });
    child.stderr.pipe(log, { end: false });
    this.m_log = log;
    this.m_stopped = false;
  }

  /** True while any process of the group is alive. */
  group_alive() {
    try {
      process.kill(-this.pgid, 0);
      return true;
    } catch {
      return false;
    }
  }

  /**
   * Stops the whole process group: SIGTERM, then SIGKILL after `grace_ms`. Resolves when no
   * process of the group is left, so files written at exit are complete afterwards.
   */
  async stop(grace_ms = 5000) {
    if (this.m_stopped) return;
    this.m_stopped = true;
    signal_group(this.pgid, 'SIGTERM');
    if (!(await this.wait_group_gone(grace_ms))) {
      signal_group(this.pgid, 'SIGKILL');
      // A zombie left to a PID 1 that does not reap still counts as alive: do not wait forever.
      await this.wait_group_gone(2000);
    }
    running_groups.delete(this.pgid);
    await Promise.race([this.exited, sleep(1000, undefined, { ref: false })]);
    await new Promise((resolve) => this.m_log.end(resolve));
  }

  async wait_group_gone(timeout_ms) {
    const deadline = Date.now() + timeout_ms;
    while (this.group_alive()) {
      if (Date.now() >= deadline) return false;
      await sleep(50);
    }
    return true;
  }
}

function signal_group(pgid, signal) {
  try {
    process.kill(-pgid, signal);
  } catch {
    // already gone
  }
}

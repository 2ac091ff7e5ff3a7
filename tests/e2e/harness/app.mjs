// The real application under WebKitWebDriver: one driver process per launch, which starts
// `pdv --automation` with the test's data directory and stops it with the session.
import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Builder } from 'selenium-webdriver';

import { pdv_binary, bundle_id } from './paths.mjs';
import { start_process } from './process.mjs';

// The application answers automation with this name; WebKitWebDriver matches it to browserName.
const browser_name = 'pdv';

/** The process ids of the application started with XDG_DATA_HOME = `data_home`. */
export function application_pids(data_home) {
  const marker = `XDG_DATA_HOME=${data_home}`;
  const pids = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0')[0] !== pdv_binary) continue;
      if (readFileSync(`/proc/${entry}/environ`, 'utf8').split('\0').includes(marker)) {
        pids.push(Number(entry));
      }
    } catch {
      // gone meanwhile
    }
  }
  return pids;
}

/** Settings file of the application for a data home. */
export function settings_file(data_home) {
  return join(data_home, bundle_id, '.state.dat');
}

/** XDG_STATE_HOME of the application for a data home: its support log is under it. */
export function state_home(data_home) {
  return join(data_home, '.state-home');
}

/** The support log's directory of the application for a data home. */
export function support_log_dir(data_home) {
  return join(state_home(data_home), bundle_id, 'logs');
}

/**
 * Starts the application with XDG_DATA_HOME = `data_home` and `env` added to its environment;
 * its output and the driver's go to `log_path`; `binary` is the executable (default: the build's).
 * Resolves to { driver, driver_pid, close() } once the WebDriver session is open.
 */
export async function launch_app({ data_home, log_path, env = {}, binary = pdv_binary }) {
  mkdirSync(data_home, { recursive: true });
  const port = await free_port();
  const webdriver = await start_process({
    name: 'WebKitWebDriver',
    command: 'WebKitWebDriver',
    args: [`--port=${port}`, '--host=local'],
    env: {
      XDG_DATA_HOME: data_home,
      // The support log of this launch's data home (never the machine's own state directory).
      XDG_STATE_HOME: state_home(data_home),
      // The accessibility bus only slows start-up under Xvfb.
      NO_AT_BRIDGE: '1',
      ...env,
    },
    ready: null,
    log_path,
  });
  try {
    const url = `http://127.0.0.1:${port}`;
    await wait_until_serving(
      url,
      () => webdriver.child.exitCode === null && webdriver.child.signalCode === null,
    );
    const driver = await new Builder()
      .usingServer(url)
      .withCapabilities({
        browserName: browser_name,
        'webkitgtk:browserOptions': { binary, args: ['--automation'] },
      })
      .build();
    let closed = false;
    return {
      driver,
      /** The driver's process id; the application is its child (for benchmarks that read /proc). */
      driver_pid: webdriver.child.pid,
      // Ends the session (the application closes its window and exits), then stops the driver;
      // resolves only when both are gone so the files written at exit are complete.
      async close() {
        if (closed) return;
        closed = true;
        try {
          await Promise.race([driver.quit(), sleep(10000, undefined, { ref: false })]);
        } catch {
          // the session may already be gone with the application
        }
        await webdriver.stop();
      },
    };
  } catch (error) {
    await webdriver.stop();
    throw error;
  }
}

async function free_port() {
  return await new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// `alive` guards against the free port being taken before the driver bound it: an answer from
// someone else's server must not count as ours.
async function wait_until_serving(url, alive, timeout_ms = 10000) {
  const deadline = Date.now() + timeout_ms;
  for (;;) {
    if (!alive()) throw new Error(`WebKitWebDriver ended before it served ${url}`);
    try {
      const answer = await fetch(`${url}/status`);
      if (answer.ok && alive()) return;
    } catch {
      // not listening yet
    }
    if (Date.now() > deadline) throw new Error(`WebKitWebDriver did not answer on ${url}`);
    await sleep(50);
  }
}

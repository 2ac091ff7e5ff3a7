// One trial's terminal: a fresh data directory with the printer set up, started (and started
// again after a kill) on it under WebKitWebDriver.
import { mkdirSync } from "node:fs";
import { join } from "node:path";

import { launch_app, settings_file } from "../../tests/e2e/harness/app.mjs";
import { seed_printer } from "../../tests/e2e/harness/sales.mjs";
import { kill_host } from "./faults.mjs";

export class trial_terminal {
  /**
   * The printer is the network printer at `host`, or what `members` say (a model, a USB
   * printer); `env` is added to the terminal's environment at every start.
   */
  constructor(dir, { host, members = {}, env = {} }) {
    this.dir = dir;
    this.data_home = join(dir, "data");
    this.env = env;
    mkdirSync(this.data_home, { recursive: true });
    seed_printer(settings_file(this.data_home), host, members);
    this.m_app = null;
    this.launches = 0;
  }

  get driver() {
    if (!this.m_app) throw new Error("the terminal is not running");
    return this.m_app.driver;
  }

  get running() {
    return this.m_app !== null;
  }

  async launch() {
    this.launches += 1;
    const log_path = join(this.dir, `app-${this.launches}.log`);
    this.m_app = await launch_app({ data_home: this.data_home, log_path, env: this.env });
    return this.m_app.driver;
  }

  /** SIGKILL to the host, then its driver and web process are stopped with their group. */
  async kill() {
    const killed = await kill_host(this.data_home);
    await this.close();
    return killed;
  }

  async close() {
    const app = this.m_app;
    this.m_app = null;
    await app?.close();
  }
}

// One test file = one suite: its services start before the first scenario and stop after the
// last; each scenario gets a fresh data directory and a freshly reset sandbox, and leaves its
// screenshot, page text and logs in artifacts/ when it fails.
import { after, before, test } from 'node:test';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';

import { launch_app, settings_file } from './app.mjs';
import { artifacts_dir } from './paths.mjs';
import { start_printer } from './printer.mjs';
import { take_screenshot } from './sales.mjs';
import { start_sandbox } from './sandbox.mjs';
import { page_text } from './ui.mjs';

const scenario_timeout_ms = 180000;

/**
 * Declares the services of a test file ({ sandbox, printer }) and returns `scenario(name, fn)`,
 * which runs `fn(run)` with `run` a fresh scenario_run (within 180 s unless `timeout_ms` says).
 */
export function e2e_suite(file_url, { sandbox = false, printer = false } = {}) {
  const suite_name = basename(new URL(file_url).pathname).replace(/\.test\.mjs$/, '');
  const scratch = mkdtempSync(join(tmpdir(), `pdv-e2e-${suite_name}-`));
  const services = { sandbox: null, printer: null, scratch, logs: [] };

  before(async () => {
    if (sandbox) {
      const log = join(scratch, 'sandbox.log');
      services.logs.push(log);
      services.sandbox = await start_sandbox(log);
    }
    if (printer) {
      const log = join(scratch, 'virtual-printer.log');
      services.logs.push(log);
      services.printer = await start_printer(join(scratch, 'printer'), log);
    }
  });

  after(async () => {
    await services.printer?.stop();
    await services.sandbox?.stop();
    if (!process.env.PDV_E2E_KEEP_SCRATCH) rmSync(scratch, { recursive: true, force: true });
  });

  // A long walk (every screen, in both themes) may ask for more time.
  return function scenario(name, fn, { timeout_ms = scenario_timeout_ms } = {}) {
    test(name, { timeout: timeout_ms }, async () => {
      await services.sandbox?.reset();
      const run = new scenario_run(name, services);
      try {
        await fn(run);
      } catch (error) {
        await run.keep_artifacts(suite_name, error);
        throw error;
      } finally {
        await run.close();
      }
    });
  };
}

class scenario_run {
  constructor(name, services) {
    this.name = name;
    this.sandbox = services.sandbox;
    this.printer = services.printer;
    this.m_services = services;
    this.m_dir = mkdtempSync(join(services.scratch, 'scenario-'));
    this.data_home = join(this.m_dir, 'data');
    this.m_app = null;
    this.m_launches = 0;
    this.m_app_logs = [];
  }

  /** The WebDriver of the running application. */
  get driver() {
    if (!this.m_app) throw new Error('the application is not running');
    return this.m_app.driver;
  }

  get settings_path() {
    return settings_file(this.data_home);
  }

  /**
   * Starts the application on this scenario's data directory (`env`: added variables, `binary`:
   * another executable than the build's, such as a writable copy).
   */
  async launch({ env, binary } = {}) {
    if (this.m_app) throw new Error('the application is already running');
    this.m_launches += 1;
    const log_path = join(this.m_dir, `app-${this.m_launches}.log`);
    this.m_app_logs.push(log_path);
    this.m_app = await launch_app({ data_home: this.data_home, log_path, env, binary });
    return this.m_app.driver;
  }

  /** Closes the application (it exits as when the operator closes its window). */
  async close() {
    const app = this.m_app;
    this.m_app = null;
    await app?.close();
  }

  /** Closes the application and starts it again on the same data directory. */
  async restart() {
    await this.close();
    return await this.launch();
  }

  async keep_artifacts(suite_name, error) {
    const dir = join(artifacts_dir, suite_name, slug(this.name));
    rmSync(dir, { recursive: true, force: true });
    mkdirSync(dir, { recursive: true });
    const notes = [`${error?.stack ?? error}`];
    if (this.m_app) {
      const driver = this.m_app.driver;
      try {
        writeFileSync(
          join(dir, 'screenshot.png'),
          // A still page never paints again and the plain snapshot would wait for ever.
          Buffer.from(await take_screenshot(driver), 'base64'),
        );
      } catch (shot_error) {
        notes.push(`no screenshot: ${shot_error.message}`);
      }
      try {
        notes.push(`url: ${await driver.getCurrentUrl()}`);
        writeFileSync(join(dir, 'page.txt'), await page_text(driver));
      } catch (text_error) {
        notes.push(`no page text: ${text_error.message}`);
      }
      // Close first so the application's log is complete when it is copied.
      await this.close();
    }
    writeFileSync(join(dir, 'failure.txt'), notes.join('\n') + '\n');
    for (const log of [...this.m_app_logs, ...this.m_services.logs]) {
      if (existsSync(log)) copyFileSync(log, join(dir, basename(log)));
    }
    if (existsSync(this.settings_path))
      copyFileSync(this.settings_path, join(dir, 'state.dat.json'));
    process.stderr.write(`artifacts of "${this.name}" kept in ${dir}\n`);
  }
}

function slug(text) {
  return text
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-|-$/g, '')
    .slice(0, 80);
}

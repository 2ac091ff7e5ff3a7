// Runs every scenario file (or those named on the command line), one after the other, each in a
// D-Bus session of its own with a fresh unlocked keyring and its own Xvfb display.
// Exits non-zero when any file fails.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';

import { e2e_dir, pdv_binary, repo_root } from './harness/paths.mjs';

const file_timeout_ms = 15 * 60 * 1000;

const scenario_dir = join(e2e_dir, 'scenarios');
const files =
  process.argv.length > 2
    ? process.argv.slice(2).map((file) => resolve(file))
    : readdirSync(scenario_dir)
        .filter((name) => name.endsWith('.test.mjs'))
        .sort()
        .map((name) => join(scenario_dir, name));

if (!existsSync(pdv_binary)) {
  console.error(`e2e: ${pdv_binary} is missing; run scripts/build first`);
  process.exit(1);
}

const started = Date.now();
const failed = [];
for (const file of files) {
  const name = relative(e2e_dir, file);
  const file_started = Date.now();
  const code = await run_file(file);
  const seconds = ((Date.now() - file_started) / 1000).toFixed(1);
  console.log(`e2e: ${name} ${code === 0 ? 'passed' : 'FAILED'} in ${seconds} s`);
  if (code !== 0) failed.push(name);
}
const total = ((Date.now() - started) / 1000).toFixed(1);
console.log(`e2e: ${files.length - failed.length} of ${files.length} files passed in ${total} s`);
if (failed.length > 0) console.log(`e2e: failed: ${failed.join(', ')}`);
process.exit(failed.length === 0 ? 0 : 1);

async function run_file(file) {
  // The keyring daemon keeps its keyrings under XDG_DATA_HOME and its socket under
  // XDG_RUNTIME_DIR: fresh ones per file keep files apart and leave the user's own untouched.
  const home = mkdtempSync(join(tmpdir(), 'pdv-e2e-session-'));
  const child = spawn(
    'bash',
    [
      join(repo_root, 'scripts', 'session-run'),
      process.execPath,
      '--test',
      '--test-force-exit',
      '--test-reporter=spec',
      file,
    ],
    {
      cwd: e2e_dir,
      env: { ...process.env, XDG_DATA_HOME: join(home, 'data'), XDG_RUNTIME_DIR: home },
      stdio: 'inherit',
      detached: true,
    },
  );
  // A file that hangs is stopped: SIGTERM first, so the harness can stop what it started.
  const signal = (name) => {
    try {
      process.kill(-child.pid, name);
    } catch {
      // already gone
    }
  };
  let kill_timer = null;
  const timer = setTimeout(() => {
    console.error(`e2e: ${file} still running after ${file_timeout_ms / 60000} min; stopping it`);
    signal('SIGTERM');
    kill_timer = setTimeout(() => signal('SIGKILL'), 10000);
  }, file_timeout_ms);
  const code = await new Promise((resolve_code) =>
    child.once('close', (exit_code, signal) => resolve_code(signal ? 1 : exit_code)),
  );
  clearTimeout(timer);
  clearTimeout(kill_timer);
  rmSync(home, { recursive: true, force: true });
  return code;
}

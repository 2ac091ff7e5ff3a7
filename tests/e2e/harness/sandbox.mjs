// The sandbox ticketing service, started once per test file and reset before every scenario.
import { existsSync } from 'node:fs';
import { join } from 'node:path';

import { sandbox_dir } from './paths.mjs';
import { start_process } from './process.mjs';

// The UI is built against this address, so the sandbox must listen exactly here. A build made
// for another port (-DPDV_SERVICE_URL=http://127.0.0.1:PORT/v2/pdv) runs with PDV_SANDBOX_PORT.
const sandbox_port = process.env.PDV_SANDBOX_PORT ?? '4010';
export const sandbox_origin = `http://127.0.0.1:${sandbox_port}`;

export async function start_sandbox(log_path) {
  if (!existsSync(join(sandbox_dir, 'node_modules'))) {
    throw new Error(`sandbox service not installed: run scripts/install-deps (${sandbox_dir})`);
  }
  const service = await start_process({
    name: 'sandbox service',
    command: 'npm',
    args: ['start', '--silent'],
    cwd: sandbox_dir,
    env: { HOST: '127.0.0.1', PORT: sandbox_port },
    ready: /sandbox service listening on (http:\/\/\S+)/,
    log_path,
    timeout_ms: 30000,
  });
  const origin = service.ready_match[1].replace(/\/$/, '');
  if (origin !== sandbox_origin) {
    await service.stop();
    throw new Error(`sandbox service listens on ${origin}, the UI expects ${sandbox_origin}`);
  }
  return {
    origin,
    /** Drops every order, cash register and fault: the seeded state again. */
    async reset() {
      const answer = await fetch(`${origin}/__admin/reset`, { method: 'POST' });
      if (!answer.ok) throw new Error(`sandbox reset answered ${answer.status}`);
    },
    stop: () => service.stop(),
  };
}

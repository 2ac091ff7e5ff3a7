// The terminal's sales ledger as the host holds it, read through its own command line.
import { execFileSync } from 'node:child_process';

import { pdv_binary } from './paths.mjs';

/** Every sale of `account` in the ledger of the data directory `data_home`, newest first. */
export function ledger_entries(data_home, account) {
  const args = JSON.stringify({ account, from: 0, to: 8.64e15 });
  const answer = execFileSync(pdv_binary, ['invoke', 'ledger_day', args], {
    env: { ...process.env, XDG_DATA_HOME: data_home },
    encoding: 'utf8',
  });
  return JSON.parse(answer).entries;
}

import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

export interface ContractStep {
  cmd: string;
  args: Record<string, unknown>;
  reply?: unknown;
  reject?: string;
  note?: string;
}

export const CONTRACT_DIR = join(import.meta.dirname, '..', '..', 'tests', 'contract');

/** Every scenario of the host command contract, by file name. */
export function loadContractScenarios(): Map<string, ContractStep[]> {
  const scenarios = new Map<string, ContractStep[]>();
  for (const name of readdirSync(CONTRACT_DIR)
    .filter((file) => file.endsWith('.json'))
    .sort()) {
    scenarios.set(name, JSON.parse(readFileSync(join(CONTRACT_DIR, name), 'utf8')));
  }
  return scenarios;
}

import { isDeepStrictEqual } from 'node:util';
import type { HostBridge, HostMessage } from '../src/native/hostBridge';
import type { JsonValue } from '../src/native/hostCommands';
import { loadContractScenarios, type ContractStep } from './contractFixtures';

type Handler = (args: Record<string, unknown>) => unknown;

const FULL_DISK = 'database or disk is full (ledger.sqlite3): No space left on device';

// The members of a sale's row and their kinds (docs/ledger.md): anything else is refused.
const LEDGER_MEMBERS: Record<string, 'text' | 'plain' | 'number' | 'document'> = {
  key: 'text',
  id: 'plain',
  numero: 'plain',
  pointOfSaleId: 'plain',
  pointOfSale: 'text',
  eventId: 'plain',
  event: 'text',
  module: 'text',
  time: 'number',
  total: 'number',
  paymentMethod: 'text',
  paymentType: 'text',
  status: 'text',
  refusal: 'text',
  saleKey: 'text',
  printState: 'text',
  printStartedAt: 'number',
  pagesTaken: 'number',
  pagesTotal: 'number',
  printedAt: 'number',
  reprints: 'number',
  lastReprintAt: 'number',
  request: 'document',
  items: 'document',
  codes: 'document',
  offline: 'document',
  refunds: 'document',
};
const REQUEST_MEMBERS = new Set([
  'cadastro',
  'evento',
  'pagamento',
  'cupom',
  'desconto',
  'ingressoList',
  'produtoList',
]);
const STATUSES = ['registering', 'pending', 'paid', 'cancelled', 'refused'];

/** The host's refusal of a change it would not write, or null. */
function ledgerRefusal(change: Record<string, JsonValue>): string | null {
  if (typeof change.key !== 'string' || !change.key) return 'a ledger entry needs its key';
  for (const [name, value] of Object.entries(change)) {
    const kind = LEDGER_MEMBERS[name];
    if (!kind) return `a ledger entry has no member ${name}`;
    if (value === null) continue;
    if (kind === 'text' && typeof value !== 'string')
      return `the ledger member ${name} must be a text`;
    if (kind === 'number' && typeof value !== 'number')
      return `the ledger member ${name} must be a number`;
    if (kind === 'plain' && typeof value !== 'string' && typeof value !== 'number')
      return `the ledger member ${name} must be a text or a number`;
  }
  if (change.status != null && !STATUSES.includes(String(change.status)))
    return `a sale's status is one of ${STATUSES.join(', ')}`;
  const request = change.request;
  if (request !== undefined && request !== null) {
    if (typeof request !== 'object' || Array.isArray(request))
      return 'the ledger member request must be an object';
    const stray = Object.keys(request).find((name) => !REQUEST_MEMBERS.has(name));
    if (stray) return `an order request has no member ${stray}`;
  }
  return null;
}

type Row = Record<string, JsonValue>;

/** The job document a print command carried: `print` sends it whole, the others as JSON text. */
// eslint-disable-next-line @typescript-eslint/no-explicit-any -- tests read any member of a job
export function printDocumentOf(payload: unknown): Record<string, any> {
  return typeof payload === 'string' ? JSON.parse(payload) : structuredClone(payload as object);
}
const newestFirst = (a: Row, b: Row) => Number(b.time ?? 0) - Number(a.time ?? 0);
const isOpen = (row: Row) =>
  (row.status === 'paid' && !row.printedAt) ||
  row.status === 'pending' ||
  (row.status === 'registering' && row.request !== undefined && row.request !== null);

const STATEFUL = new Set([
  'store_set',
  'store_get',
  'store_delete',
  'store_save',
  'secret_set',
  'secret_get',
  'secret_delete',
]);

let contractSteps: ContractStep[] | null = null;
function allSteps(): ContractStep[] {
  contractSteps ??= [...loadContractScenarios().values()].flat();
  return contractSteps;
}

function findStep(message: HostMessage, wanted: 'reply' | 'reject'): ContractStep | undefined {
  return allSteps().find(
    (step) =>
      step.cmd === message.cmd && wanted in step && isDeepStrictEqual(step.args, message.args),
  );
}

/**
 * A stand-in for the host: stateless commands answer as the contract fixtures say; the
 * settings store and the keychain are kept in memory, and the contract test replays every
 * fixture against this model so it cannot drift from the real host.
 */
export class FakeHost implements HostBridge {
  readonly calls: HostMessage[] = [];
  /** The settings store in memory, and what the last save wrote to ".state.dat". */
  readonly memory = new Map<string, Map<string, JsonValue>>();
  readonly files = new Map<string, Record<string, JsonValue>>();
  readonly secrets = new Map<string, string>();
  /** The sales ledger per account, as the host keeps it (rows in insertion order). */
  readonly ledgers = new Map<string, Record<string, JsonValue>[]>();
  keychainReachable = true;
  /** False: every ledger write and check fails as on a full disk. */
  ledgerWritable = true;
  /** What `ledger_status` tells of a ledger found damaged and rebuilt. */
  ledgerRecovered: { at: number; rows: number; keptAs: string } | null = null;
  /** False: every save of a settings file fails as on a full disk (nothing is written). */
  settingsWritable = true;
  private readonly handlers: Record<string, Handler>;

  constructor(handlers: Record<string, Handler> = {}) {
    this.handlers = handlers;
  }

  /** The settings file as the host would have written it at the last save. */
  file(path = '.state.dat'): Record<string, JsonValue> {
    return this.files.get(path) ?? {};
  }

  /** Presets the settings file, as if written by an earlier run. */
  seedFile(values: Record<string, JsonValue>, path = '.state.dat'): void {
    this.files.set(path, structuredClone(values));
    this.memory.set(path, new Map(Object.entries(structuredClone(values))));
  }

  async postMessage(message: HostMessage): Promise<unknown> {
    this.calls.push(structuredClone(message));
    const handler = this.handlers[message.cmd];
    if (handler) {
      const answer = await handler(message.args);
      return message.cmd === 'print' ? this.notePrint(message.args, answer) : answer;
    }
    const rejection = findStep(message, 'reject');
    if (rejection) throw rejection.reject;
    if (message.cmd === 'store_save' && !this.settingsWritable)
      throw 'failed to create a file beside /data/.state.dat: No space left on device';
    if (STATEFUL.has(message.cmd)) return this.model(message.cmd, message.args);
    if (message.cmd.startsWith('ledger_')) return this.ledger(message.cmd, message.args);
    // Every line the page logs is taken, as the host takes it (contract: support.json).
    if (message.cmd === 'write_log' && typeof message.args.message === 'string') return null;
    const step = findStep(message, 'reply');
    if (step) return structuredClone(step.reply);
    throw new Error(
      `fake host: no contract step for ${message.cmd} ${JSON.stringify(message.args)}`,
    );
  }

  callsOf(command: string): HostMessage[] {
    return this.calls.filter((call) => call.cmd === command);
  }

  /**
   * What the host records in the ledger row of a job with a "ledger" reference, answered with
   * the print's text: a first print that came out or failed, or one more reprint.
   */
  private notePrint(args: Record<string, unknown>, answer: unknown): unknown {
    const job = printDocumentOf(args.payload) as {
      ledger?: { account: string; key: string; reprint: boolean };
    };
    const reference = job.ledger;
    if (!reference || typeof answer !== 'string') return answer;
    const row = this.ledgers.get(reference.account)?.find((e) => e.key === reference.key);
    if (!row) throw `no sale ${reference.key} in the ledger`;
    const ledgerError = this.ledgerWritable ? null : FULL_DISK;
    if (ledgerError) return { answer, entry: structuredClone(row), ledgerError };
    const printed = answer === 'OK' || answer.startsWith('OK\n');
    if (reference.reprint && printed) {
      row.reprints = Number(row.reprints ?? 0) + 1;
      row.lastReprintAt = Date.now();
    }
    if (!row.printedAt && !reference.reprint)
      Object.assign(
        row,
        printed ? { printState: 'printed', printedAt: Date.now() } : { printState: 'failed' },
      );
    return { answer, entry: structuredClone(row), ledgerError };
  }

  /**
   * The host's ledger commands: a row per idempotency key, members merged, a null request
   * dropped, unknown members refused; a day newest first with its totals; the open sales.
   */
  private ledger(command: string, args: Record<string, unknown>): unknown {
    const account = String(args.account ?? '');
    if (!account) throw 'no account given for the ledger';
    const rows = this.ledgers.get(account) ?? [];
    this.ledgers.set(account, rows);
    const copy = <T>(value: T) => structuredClone(value);
    switch (command) {
      case 'ledger_entry':
        return copy(rows.find((row) => row.key === args.key) ?? null);
      case 'ledger_open':
        return copy(rows.filter(isOpen).sort(newestFirst));
      case 'ledger_find': {
        const code = String(args.code);
        // The order id finds the sale that holds it now: the latest row.
        const found = [...rows]
          .reverse()
          .find(
            (row) =>
              (Array.isArray(row.codes) && row.codes.includes(code)) ||
              String(row.id) === code ||
              String(row.numero) === code,
          );
        return copy(found ?? null);
      }
      case 'ledger_day': {
        const from = Number(args.from);
        const to = Number(args.to);
        const entries = rows
          .filter((row) => Number(row.time) >= from && Number(row.time) < to)
          .sort(newestFirst);
        const totals = new Map<
          string,
          { paymentMethod: JsonValue; sales: number; total: number }
        >();
        for (const row of entries.filter((e) => e.status === 'paid')) {
          const method = (row.paymentMethod as string | null) ?? null;
          const total = totals.get(String(method)) ?? { paymentMethod: method, sales: 0, total: 0 };
          total.sales += 1;
          total.total = Math.round((total.total + Number(row.total ?? 0)) * 100) / 100;
          totals.set(String(method), total);
        }
        return copy({ entries, totals: [...totals.values()] });
      }
      case 'ledger_status':
        return {
          writable: this.ledgerWritable,
          error: this.ledgerWritable ? null : FULL_DISK,
          recovered: copy(this.ledgerRecovered),
        };
      case 'ledger_record': {
        if (!this.ledgerWritable) throw FULL_DISK;
        const change = args.entry as Record<string, JsonValue>;
        const refusal = ledgerRefusal(change);
        if (refusal) throw refusal;
        let row = rows.find((candidate) => candidate.key === change.key);
        if (!row) {
          // Its id is its key until the order is known.
          row = { key: change.key, id: change.key };
          rows.push(row);
        }
        Object.assign(row, copy(change));
        // A null drops the member: the host answers only members that hold a value.
        for (const [name, value] of Object.entries(row)) if (value === null) delete row[name];
        return copy(row);
      }
      default:
        throw `unknown ledger command ${command}`;
    }
  }

  private storeOf(path: unknown): Map<string, JsonValue> {
    if (typeof path !== 'string' || path.includes('/') || path === '' || path === '..') {
      throw `store path \`${String(path)}\` is not a file name in the data directory`;
    }
    if (!this.memory.has(path)) this.memory.set(path, new Map());
    return this.memory.get(path)!;
  }

  private model(command: string, args: Record<string, unknown>): unknown {
    if (command.startsWith('secret_')) {
      if (!this.keychainReachable) {
        throw 'keychain unreachable: Cannot autolaunch D-Bus without X11 $DISPLAY';
      }
      const key = String(args.key);
      if (command === 'secret_set') this.secrets.set(key, String(args.value));
      if (command === 'secret_delete') this.secrets.delete(key);
      return command === 'secret_get' ? (this.secrets.get(key) ?? null) : null;
    }
    const store = this.storeOf(args.path);
    const key = String(args.key);
    switch (command) {
      case 'store_set':
        store.set(key, structuredClone(args.value as JsonValue));
        return null;
      case 'store_get':
        return store.has(key) ? structuredClone(store.get(key)) : null;
      case 'store_delete':
        store.delete(key);
        return null;
      default:
        this.files.set(String(args.path), structuredClone(Object.fromEntries(store)));
        return null;
    }
  }
}

import { isDeepStrictEqual } from 'node:util';
import type { HostBridge, HostMessage } from '../src/native/hostBridge';
import type { JsonValue } from '../src/native/hostCommands';
import { loadContractScenarios, type ContractStep } from './contractFixtures';

type Handler = (args: Record<string, unknown>) => unknown;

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
  /** The sales journal per account, as the host keeps it (entries in insertion order). */
  readonly journals = new Map<string, Record<string, JsonValue>[]>();
  keychainReachable = true;
  /** False: every journal write and check fails as on a full disk. */
  journalWritable = true;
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
      if (message.cmd === 'print') this.notePrint(message.args, answer);
      return answer;
    }
    const rejection = findStep(message, 'reject');
    if (rejection) throw rejection.reject;
    if (message.cmd === 'store_save' && !this.settingsWritable)
      throw 'failed to create a file beside /data/.state.dat: No space left on device';
    if (STATEFUL.has(message.cmd)) return this.model(message.cmd, message.args);
    if (message.cmd.startsWith('journal_')) return this.journal(message.cmd, message.args);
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
   * What the host notes in the journal entry of a job with a "journal" reference once it
   * answered: a first print that came out, or one more reprint.
   */
  private notePrint(args: Record<string, unknown>, answer: unknown): void {
    const job = JSON.parse(String(args.payload)) as {
      journal?: { account: string; id: JsonValue; reprint: boolean };
    };
    const reference = job.journal;
    if (!reference || answer !== 'OK') return;
    const entry = this.journals.get(reference.account)?.find((e) => e.id === reference.id);
    if (!entry) return;
    if (reference.reprint) {
      entry.reprints = Number(entry.reprints ?? 0) + 1;
      entry.lastReprintAt = Date.now();
    }
    if (!entry.printedAt) Object.assign(entry, { printState: 'printed', printedAt: Date.now() });
  }

  /**
   * The host's journal commands: merge by id (or by idempotency key, whose entry then takes the
   * order's id), a null request dropped, newest first, one entry by id, reprints counted, checks
   * answered.
   */
  private journal(command: string, args: Record<string, unknown>): unknown {
    const account = String(args.account ?? '');
    if (!account) throw 'no account given for the sales journal';
    const entries = this.journals.get(account) ?? [];
    this.journals.set(account, entries);
    if (command === 'journal_list') {
      return structuredClone(entries).sort((a, b) => Number(b.time ?? 0) - Number(a.time ?? 0));
    }
    if (command === 'journal_entry') {
      return structuredClone(entries.find((candidate) => candidate.id === args.id) ?? null);
    }
    if (!this.journalWritable)
      throw 'failed to create a file beside /data/sales-journal/x.json: No space left on device';
    if (command === 'journal_check') return null;
    const change =
      command === 'journal_record'
        ? (args.entry as Record<string, JsonValue>)
        : { id: args.id as JsonValue };
    let entry =
      entries.find((candidate) => candidate.id === change.id) ??
      (typeof change.idempotencyKey === 'string'
        ? entries.find((candidate) => candidate.idempotencyKey === change.idempotencyKey)
        : undefined);
    if (command === 'journal_reprinted') {
      if (!entry) throw 'the sale is not in the journal';
      change.reprints = Number(entry.reprints ?? 0) + 1;
      change.lastReprintAt = Date.now();
    }
    if (!entry) {
      entry = {};
      entries.push(entry);
    }
    Object.assign(entry, structuredClone(change));
    if (change.request === null) delete entry.request;
    return structuredClone(entry);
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

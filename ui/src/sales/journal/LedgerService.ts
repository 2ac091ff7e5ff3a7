import { invoke } from '../../native';
import {
  hostEntryOf,
  type JournalChange,
  type JournalEntry,
  type LedgerDay,
  type LedgerStatus,
} from './journalTypes';

const entryOrNull = (value: unknown) =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as JournalEntry) : null;
const entriesOf = (value: unknown) => (Array.isArray(value) ? (value as JournalEntry[]) : []);

/** The host's ledger of this terminal's sales, one account (login) at a time. */
class LedgerServiceImpl {
  /** Adds the sale or changes the given members of it; answers the stored entry. */
  async record(account: string, change: JournalChange): Promise<JournalEntry> {
    const entry = hostEntryOf(change);
    return (await invoke('ledger_record', { account, entry })) as unknown as JournalEntry;
  }

  /** The sale under `key`; null when the ledger has none. */
  async entry(account: string, key: string): Promise<JournalEntry | null> {
    return entryOrNull(await invoke('ledger_entry', { account, key }));
  }

  /** The sales made in [from, to) (ms), newest first, and their totals per payment method. */
  async day(account: string, from: number, to: number): Promise<LedgerDay> {
    const day = (await invoke('ledger_day', { account, from, to })) as unknown as LedgerDay | null;
    return {
      entries: entriesOf(day?.entries),
      totals: Array.isArray(day?.totals) ? day.totals : [],
    };
  }

  /** The sales that need the operator: unprinted, unconfirmed, pending. */
  async open(account: string): Promise<JournalEntry[]> {
    return entriesOf(await invoke('ledger_open', { account }));
  }

  /** The sale whose ticket or voucher code, order id or order number is `code`. */
  async find(account: string, code: string): Promise<JournalEntry | null> {
    return entryOrNull(await invoke('ledger_find', { account, code }));
  }

  /** Whether a write can be made now, and whether the ledger was found damaged. */
  async status(account: string): Promise<LedgerStatus> {
    return (await invoke('ledger_status', { account })) as unknown as LedgerStatus;
  }
}

export const LedgerService = new LedgerServiceImpl();

import { invoke } from '../../native';
import { hostEntryOf, type JournalChange, type JournalEntry } from './journalTypes';

/** The host's journal of this terminal's sales, one per account (login). */
class JournalServiceImpl {
  /** The account's entries, newest first. */
  async list(account: string): Promise<JournalEntry[]> {
    const entries = await invoke('journal_list', { account });
    return Array.isArray(entries) ? (entries as unknown as JournalEntry[]) : [];
  }

  /** The account's entry `id`; null when the journal has none. */
  async entry(account: string, id: number | string): Promise<JournalEntry | null> {
    const entry = await invoke('journal_entry', { account, id });
    return entry && typeof entry === 'object' ? (entry as unknown as JournalEntry) : null;
  }

  /** Adds the entry or changes the given members of it; answers the stored entry. */
  async record(account: string, change: JournalChange): Promise<JournalEntry> {
    const entry = hostEntryOf(change);
    return (await invoke('journal_record', { account, entry })) as unknown as JournalEntry;
  }

  /** Settles when the journal can be written now; rejects with the cause otherwise. */
  async check(account: string): Promise<void> {
    await invoke('journal_check', { account });
  }
}

export const JournalService = new JournalServiceImpl();

import { invoke, type JsonValue } from '../../native';
import type { OfflineReserve } from './offlineTypes';

const recordOf = (reserve: OfflineReserve) => reserve as unknown as { [member: string]: JsonValue };
const reserveOrNull = (answer: unknown): OfflineReserve | null =>
  answer !== null && typeof answer === 'object' ? (answer as OfflineReserve) : null;

/** The account's offline reserve as the host's ledger keeps it, every code on disk. */
class ReserveLedgerImpl {
  /** Writes the reserve with all its units; settles only once they are on disk. */
  async record(account: string, reserve: OfflineReserve): Promise<OfflineReserve> {
    const stored = await invoke('ledger_reserve_record', { account, reserve: recordOf(reserve) });
    return reserveOrNull(stored) ?? reserve;
  }

  /** The reserve still holding units, or null. */
  async current(account: string): Promise<OfflineReserve | null> {
    return reserveOrNull(await invoke('ledger_reserve_current', { account }));
  }

  /** Marks the codes given back to the service; the reserve as it then stands. */
  async returned(
    account: string,
    reserveId: number,
    codes: string[],
  ): Promise<OfflineReserve | null> {
    return reserveOrNull(await invoke('ledger_reserve_returned', { account, reserveId, codes }));
  }

  /**
   * Takes the codes and writes the sale's entry in one transaction, before anything prints;
   * rejects, taking nothing, when one of them was taken already (by another window).
   */
  async sell(
    account: string,
    reserveId: number,
    codes: string[],
    entry: { [member: string]: JsonValue },
  ): Promise<void> {
    await invoke('ledger_offline_sale', { account, reserveId, codes, entry });
  }
}

export const ReserveLedger = new ReserveLedgerImpl();

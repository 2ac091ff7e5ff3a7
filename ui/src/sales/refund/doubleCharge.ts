import { formatMoney } from '../../core/format/formatMoney';
import { refundStateOf } from '../journal/daySales';
import type { JournalEntry } from '../journal/journalTypes';

/** Two paid sales of the same cart this close together may be one payment charged twice. */
export const DOUBLE_CHARGE_WINDOW_MS = 10 * 60 * 1000;

export interface DoubleCharge {
  /** The earlier sale and the later one: the later is the one usually given back. */
  first: JournalEntry;
  second: JournalEntry;
}

const stillPaid = (entry: JournalEntry) =>
  entry.status === 'paid' && refundStateOf(entry) !== 'whole' && !!entry.saleKey;

/**
 * Each pair of paid sales of the same cart (its event and lines) registered within ten minutes
 * of each other, oldest first: "Vender mesmo assim" during an outage may have registered both.
 */
export function doubleChargesOf(entries: readonly JournalEntry[]): DoubleCharge[] {
  const paid = entries.filter(stillPaid).sort((a, b) => (a.time ?? 0) - (b.time ?? 0));
  const pairs: DoubleCharge[] = [];
  for (let k = 1; k < paid.length; k++) {
    const second = paid[k];
    const first = paid
      .slice(0, k)
      .reverse()
      .find(
        (earlier) =>
          earlier.saleKey === second.saleKey &&
          (second.time ?? 0) - (earlier.time ?? 0) <= DOUBLE_CHARGE_WINDOW_MS,
      );
    if (first) pairs.push({ first, second });
  }
  return pairs;
}

/** The keys of the sales some pair names. */
export const doubleChargedKeys = (pairs: readonly DoubleCharge[]) =>
  new Set(pairs.flatMap((pair) => [pair.first.key, pair.second.key]));

export const DOUBLE_CHARGE_BADGE = 'Possível cobrança em dobro';

/** "Possível cobrança em dobro: pedidos 100001 e 100002, R$ 60,00 cada, com 3 min de diferença." */
export function doubleChargeText({ first, second }: DoubleCharge): string {
  const minutes = Math.max(1, Math.round(((second.time ?? 0) - (first.time ?? 0)) / 60_000));
  return (
    `${DOUBLE_CHARGE_BADGE}: pedidos ${String(first.numero ?? first.id)} e ` +
    `${String(second.numero ?? second.id)}, ${formatMoney(second.total)} cada, ` +
    `com ${minutes} min de diferença.`
  );
}

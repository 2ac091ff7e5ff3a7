import type { FunctionKey } from '../../widgets/functionKeys';

// The notes a buyer most often hands over; a round amount is a whole number of one of them.
const NOTES = [5, 10, 20, 50, 100, 200];

/** The keys of the cash dialog's choices, in the order of `quickCashAmounts`. */
export const QUICK_CASH_KEYS: readonly FunctionKey[] = ['F7', 'F8', 'F9'];

/**
 * What a buyer most likely hands over for `charged` reais: the exact amount, then the next two
 * round amounts above it (R$ 37,50 → 37,50, 40 and 50; R$ 60,00 → 60, 65 and 70).
 */
export function quickCashAmounts(charged: number): number[] {
  if (!Number.isFinite(charged) || charged <= 0) return [];
  // Whole cents, so 6,60 is not read as 6.6000000000000005.
  const cents = Math.round(charged * 100);
  const above = new Set<number>();
  for (const note of NOTES) {
    const noteCents = note * 100;
    above.add((Math.floor(cents / noteCents) + 1) * noteCents);
  }
  const next = [...above].sort((a, b) => a - b).slice(0, 2);
  // Close below a multiple of the largest note every note rounds to the same amount: a note of
  // 50 more is the next likeliest (R$ 195,00 → 200 and 250).
  if (next.length < 2) next.push(next[0] + 5000);
  return [cents, ...next].map((value) => value / 100);
}

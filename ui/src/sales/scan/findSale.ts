import type { JournalEntry } from '../journal/journalTypes';

export const CODE_NOT_FOUND_TEXT = 'Código não encontrado nas vendas deste terminal.';

/**
 * The sale whose ticket or voucher code, order id or order number is `code` (codes first: a
 * number that is a code and another sale's number is the code's sale), or null.
 */
export function findSale(entries: readonly JournalEntry[], code: string): JournalEntry | null {
  const wanted = code.trim();
  if (wanted === '') return null;
  return (
    entries.find((entry) => entry.codes?.includes(wanted)) ??
    entries.find((entry) => String(entry.numero ?? '') === wanted) ??
    entries.find((entry) => String(entry.id) === wanted) ??
    null
  );
}

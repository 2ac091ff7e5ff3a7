import { addAmounts } from '../../core/format/amounts';
import type { JournalEntry } from './journalTypes';

/** The entries registered on the local calendar day of `now`, newest first. */
export function salesOfDay(entries: readonly JournalEntry[], now: Date): JournalEntry[] {
  const start = new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
  const end = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1).getTime();
  return entries
    .filter((entry) => typeof entry.time === 'number' && entry.time >= start && entry.time < end)
    .sort((a, b) => (b.time ?? 0) - (a.time ?? 0));
}

export interface MethodTotal {
  method: string;
  count: number;
  amount: number;
}

export const NO_METHOD_TEXT = 'Não informada';

/** Count and amount of the paid sales per payment method, in the order methods first appear. */
export function totalsByMethod(entries: readonly JournalEntry[]): MethodTotal[] {
  const totals = new Map<string, MethodTotal>();
  for (const entry of entries) {
    if (entry.status !== 'paid') continue;
    const method = entry.paymentMethod || NO_METHOD_TEXT;
    const total = totals.get(method) ?? { method, count: 0, amount: 0 };
    total.count += 1;
    total.amount = addAmounts(total.amount, entry.total ?? 0);
    totals.set(method, total);
  }
  return [...totals.values()];
}

/** "Não impressa", "Impressa" or "Reimpressa 2x". */
export function printStateText(entry: JournalEntry): string {
  if (!entry.printedAt) return 'Não impressa';
  return entry.reprints ? `Reimpressa ${entry.reprints}x` : 'Impressa';
}

const STATUS_TEXTS = { pending: 'Aguardando pagamento', paid: 'Paga', cancelled: 'Cancelada' };

export const statusText = (entry: JournalEntry) => (entry.status ? STATUS_TEXTS[entry.status] : '');

export const moduleText = (entry: JournalEntry) =>
  entry.module === 'ticket' ? 'Ingressos' : 'Produtos';

/** "14:05" in the terminal's time zone. */
export function timeText(entry: JournalEntry): string {
  if (typeof entry.time !== 'number') return '';
  return new Date(entry.time).toLocaleTimeString('pt-BR', { hour: '2-digit', minute: '2-digit' });
}

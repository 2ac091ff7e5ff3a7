import { addAmounts, subtractAmounts } from '../../core/format/amounts';
import { refundedCodesOf } from '../refund/refundTypes';
import { isUnconfirmed, isUnprinted, type JournalEntry } from './journalTypes';
import { printResumeOf } from './printResume';

function dayBounds(now: Date): [number, number] {
  const start = new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
  const end = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1).getTime();
  return [start, end];
}

const isOfDay = (entry: JournalEntry, [start, end]: [number, number]) =>
  typeof entry.time === 'number' && entry.time >= start && entry.time < end;

/**
 * A sale that still needs the operator or the service: paid but not (all) printed, its payment
 * pending, or its registration unconfirmed.
 */
export const awaitsAction = (entry: JournalEntry) =>
  isUnprinted(entry) || entry.status === 'pending' || isUnconfirmed(entry);

/** The entries registered on the local calendar day of `now`, newest first. */
export function salesOfDay(entries: readonly JournalEntry[], now: Date): JournalEntry[] {
  const day = dayBounds(now);
  return entries.filter((entry) => isOfDay(entry, day)).sort(newestFirst);
}

/**
 * What the day's sales screen lists: the day's sales, and older ones still awaiting a print or
 * a payment (the notice counts those too), newest first.
 */
export function salesToList(entries: readonly JournalEntry[], now: Date): JournalEntry[] {
  const day = dayBounds(now);
  return entries.filter((entry) => isOfDay(entry, day) || awaitsAction(entry)).sort(newestFirst);
}

const newestFirst = (a: JournalEntry, b: JournalEntry) => (b.time ?? 0) - (a.time ?? 0);

export interface MethodTotal {
  method: string;
  count: number;
  amount: number;
}

export const NO_METHOD_TEXT = 'Não informada';

/** What was given back of the sale, reais. */
export const refundedAmountOf = (entry: JournalEntry) =>
  addAmounts(...(entry.refunds ?? []).map((refund) => refund.amount));

/** A sale that was paid: still paid, or refunded (a whole refund cancels the order). */
const wasPaid = (entry: JournalEntry) =>
  entry.status === 'paid' || (entry.refunds?.length ?? 0) > 0;

/**
 * "whole" when nothing of the sale is left (its order cancelled by the refund, or every code
 * given back), "part" when some of it was refunded, null otherwise.
 */
export function refundStateOf(entry: JournalEntry): 'whole' | 'part' | null {
  if (!entry.refunds?.length) return null;
  if (entry.status === 'cancelled') return 'whole';
  const refunded = refundedCodesOf(entry.refunds);
  const codes = entry.codes ?? [];
  return codes.length > 0 && codes.every((code) => refunded.has(code)) ? 'whole' : 'part';
}

/**
 * Count and amount of the paid sales per payment method, net of their refunds, in the order
 * methods first appear.
 */
export function totalsByMethod(entries: readonly JournalEntry[]): MethodTotal[] {
  const totals = new Map<string, MethodTotal>();
  for (const entry of entries) {
    if (!wasPaid(entry)) continue;
    const method = entry.paymentMethod || NO_METHOD_TEXT;
    const total = totals.get(method) ?? { method, count: 0, amount: 0 };
    total.count += 1;
    total.amount = addAmounts(
      total.amount,
      subtractAmounts(entry.total ?? 0, refundedAmountOf(entry)),
    );
    totals.set(method, total);
  }
  return [...totals.values()];
}

/** The refunds of the sales: how many and how much, for their own line under the totals. */
export function refundTotal(entries: readonly JournalEntry[]): { count: number; amount: number } {
  const refunds = entries.flatMap((entry) => entry.refunds ?? []);
  return { count: refunds.length, amount: addAmounts(...refunds.map((refund) => refund.amount)) };
}

/**
 * "Não impressa", "Impressa 5 de 20", "Impressão interrompida", "Imprimindo...", "Impressa" or
 * "Reimpressa 2x". `printingNow`: this window is printing it (otherwise "printing" was cut).
 */
export function printStateText(entry: JournalEntry, printingNow = false): string {
  if (printingNow) return 'Imprimindo...';
  const resume = printResumeOf(entry);
  if (resume.kind === 'rest') return `Impressa ${resume.taken} de ${resume.total}`;
  if (resume.kind === 'choose') return 'Impressão interrompida';
  if (!entry.printedAt) return 'Não impressa';
  return entry.reprints ? `Reimpressa ${entry.reprints}x` : 'Impressa';
}

const STATUS_TEXTS = {
  registering: 'Registro não confirmado',
  pending: 'Aguardando pagamento',
  paid: 'Paga',
  cancelled: 'Cancelada',
  refused: 'Registro recusado',
};

export const REFUNDED_TEXT = 'Estornada';
export const PART_REFUNDED_TEXT = 'Estornada em parte';

export function statusText(entry: JournalEntry): string {
  const refunded = refundStateOf(entry);
  if (refunded === 'whole') return REFUNDED_TEXT;
  if (refunded === 'part') return PART_REFUNDED_TEXT;
  return entry.status ? STATUS_TEXTS[entry.status] : '';
}

export const moduleText = (entry: JournalEntry) =>
  entry.module === 'ticket' ? 'Ingressos' : 'Produtos';

/** "14:05" for a sale of the day of `now`, "14/12 14:05" for an older one. */
export function timeText(entry: JournalEntry, now = new Date()): string {
  if (typeof entry.time !== 'number') return '';
  const at = new Date(entry.time);
  const time = at.toLocaleTimeString('pt-BR', { hour: '2-digit', minute: '2-digit' });
  if (isOfDay(entry, dayBounds(now))) return time;
  return `${at.toLocaleDateString('pt-BR', { day: '2-digit', month: '2-digit' })} ${time}`;
}

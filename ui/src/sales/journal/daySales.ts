import { addAmounts, subtractAmounts } from '../../core/format/amounts';
import { refundedCodesOf } from '../refund/refundTypes';
import { awaitsAction, type JournalEntry } from './journalTypes';
import { printResumeOf } from './printResume';

/** [start, end) in ms of the local calendar day `daysBack` days before the one of `now`. */
export function dayBounds(now: Date, daysBack = 0): [number, number] {
  const start = new Date(now.getFullYear(), now.getMonth(), now.getDate() - daysBack).getTime();
  const end = new Date(now.getFullYear(), now.getMonth(), now.getDate() - daysBack + 1).getTime();
  return [start, end];
}

const isOfDay = (entry: JournalEntry, [start, end]: [number, number]) =>
  typeof entry.time === 'number' && entry.time >= start && entry.time < end;

/** The days the ledger keeps, today first. */
export const LEDGER_DAYS = 30;

/** "Hoje", "Ontem", then "seg., 14/12". */
export function dayText(daysBack: number, now = new Date()): string {
  if (daysBack === 0) return 'Hoje';
  if (daysBack === 1) return 'Ontem';
  const [start] = dayBounds(now, daysBack);
  return new Date(start).toLocaleDateString('pt-BR', {
    weekday: 'short',
    day: '2-digit',
    month: '2-digit',
  });
}

/**
 * What the day's sales screen lists: the day's sales and, on today's, older ones still
 * awaiting a print or a payment (the notice counts those too), newest first.
 */
export function salesToList(
  day: readonly JournalEntry[],
  open: readonly JournalEntry[],
  today: boolean,
): JournalEntry[] {
  if (!today) return [...day];
  const listed = new Set(day.map((entry) => entry.key));
  const older = open.filter((entry) => awaitsAction(entry) && !listed.has(entry.key));
  return [...day, ...older].sort(newestFirst);
}

const newestFirst = (a: JournalEntry, b: JournalEntry) => (b.time ?? 0) - (a.time ?? 0);

export const NO_METHOD_TEXT = 'Não informada';

export interface NetMethodTotal {
  method: string;
  count: number;
  amount: number;
}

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
 * Count and amount of the day's paid sales per payment method, net of their refunds, in the
 * order methods first appear (the ledger's own totals count paid sales whole).
 */
export function totalsByMethod(entries: readonly JournalEntry[]): NetMethodTotal[] {
  const totals = new Map<string, NetMethodTotal>();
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
  if (resume.kind === 'rest') return `Impressa ${resume.printed} de ${resume.total}`;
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

/**
 * An offline sale reads as such until the service has it, and as refused by it when it said no;
 * a refunded one says how much of it was given back.
 */
export function statusText(entry: JournalEntry): string {
  if (entry.offline && entry.status === 'refused') return OFFLINE_REFUSED_TEXT;
  if (entry.offline && !entry.offline.sentAt) return 'Offline, a enviar';
  const refunded = refundStateOf(entry);
  if (refunded === 'whole') return REFUNDED_TEXT;
  if (refunded === 'part') return PART_REFUNDED_TEXT;
  return entry.status ? STATUS_TEXTS[entry.status] : '';
}

export const OFFLINE_REFUSED_TEXT = 'Recusada pelo servidor';
export const OFFLINE_REFUSED_ADVICE =
  'Esta venda foi feita offline, recebida e impressa, mas o servidor não a registrou: os códigos impressos não valem na entrada. Chame o gerente para registrar a venda de outra forma ou devolver o valor ao cliente.';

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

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

/** An offline sale reads as such until the service has it, and as refused by it when it said no. */
export function statusText(entry: JournalEntry): string {
  if (entry.offline && entry.status === 'refused') return OFFLINE_REFUSED_TEXT;
  if (entry.offline && !entry.offline.sentAt) return 'Offline, a enviar';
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

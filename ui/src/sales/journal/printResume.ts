import type { JournalEntry } from './journalTypes';

/**
 * How the first print of a sale goes on after it was cut (paper out, a kill, a lost printer):
 * - "fresh": no page was sent, or none is known to have been; the whole job prints;
 * - "rest": the printer took the first pages; the print goes on from the first page not taken;
 * - "choose": pages went out but the printer never said how many it took: the operator looks
 *   at the paper and picks the first page to print;
 * - "printed": every page came out; only a reprint ("2ª via") is left.
 * Printing every page again is a reprint in every case.
 */
export type PrintResume =
  | { kind: 'fresh' }
  | { kind: 'rest'; firstPage: number; missing: number; taken: number; total: number }
  | { kind: 'choose'; total: number }
  | { kind: 'printed' };

export function printResumeOf(entry: JournalEntry | null | undefined): PrintResume {
  if (!entry) return { kind: 'fresh' };
  if (entry.printedAt) return { kind: 'printed' };
  const total = entry.pagesTotal ?? 0;
  if ((entry.printState !== 'printing' && entry.printState !== 'failed') || total <= 0)
    return { kind: 'fresh' };
  const taken = entry.pagesTaken ?? 0;
  if (taken > 0 && taken < total)
    return { kind: 'rest', firstPage: taken + 1, missing: total - taken, taken, total };
  return { kind: 'choose', total };
}

/** "Imprimir as 15 páginas que faltam". */
export const missingPagesText = (missing: number) =>
  missing === 1 ? 'Imprimir a página que falta' : `Imprimir as ${missing} páginas que faltam`;

/** "Imprimir da página 6 à 20". */
export const fromPageText = (first: number, total: number) =>
  first >= total ? `Imprimir a página ${total}` : `Imprimir da página ${first} à ${total}`;

/** "A impressora recebeu 5 de 20 páginas." */
export const pagesTakenText = (taken: number, total: number) =>
  `A impressora recebeu ${taken} de ${total} ${total === 1 ? 'página' : 'páginas'}.`;

export const CUT_PRINT_TEXT =
  'A impressão foi interrompida: as páginas podem já ter saído da impressora.';
export const UNKNOWN_PAGES_TEXT =
  'A impressora não informou quantas páginas imprimiu. Confira o papel e escolha a primeira página que falta.';
export const FIRST_PAGE_LABEL = 'Primeira página a imprimir';
/** Every page again, each marked "2ª VIA": a reprint, under the reprint permission. */
export const REPRINT_ALL_TEXT = 'Reimprimir todas (2ª via)';

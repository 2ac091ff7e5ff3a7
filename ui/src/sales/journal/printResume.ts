import type { JournalEntry } from './journalTypes';

/**
 * How the first print of a sale goes on after it was cut (paper out, a kill, a lost printer):
 * - "fresh": no page was sent, or none is known to have been; the whole job prints;
 * - "rest": the printer took the first pages; the print goes on from the first page not taken;
 * - "choose": pages went out but how many came out is not known: the printer never said, or the
 *   print was cut while pages were still on their way (they keep printing after a kill, so the
 *   pages taken are only a lower bound). The operator looks at the paper and picks the first
 *   page to print; `from` is the first page not known to be out;
 * - "printed": every page came out; only a reprint ("2ª via") is left.
 * Printing every page again is a reprint in every case.
 */
export type PrintResume =
  | { kind: 'fresh' }
  | { kind: 'rest'; firstPage: number; missing: number; taken: number; total: number }
  | { kind: 'choose'; total: number; from: number; taken: number }
  | { kind: 'printed' };

export function printResumeOf(entry: JournalEntry | null | undefined): PrintResume {
  if (!entry) return { kind: 'fresh' };
  if (entry.printedAt) return { kind: 'printed' };
  const total = entry.pagesTotal ?? 0;
  if ((entry.printState !== 'printing' && entry.printState !== 'failed') || total <= 0)
    return { kind: 'fresh' };
  const taken = Math.min(entry.pagesTaken ?? 0, total);
  if (entry.printState === 'failed' && taken > 0 && taken < total)
    return { kind: 'rest', firstPage: taken + 1, missing: total - taken, taken, total };
  return { kind: 'choose', total, from: taken > 0 && taken < total ? taken + 1 : 1, taken };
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
/** A cut print: the pages the printer took before the cut, and more may have come out since. */
export const pagesTakenBeforeCutText = (taken: number, total: number) =>
  `A impressora recebeu ao menos ${taken} de ${total} ${total === 1 ? 'página' : 'páginas'}. Confira o papel e escolha a primeira página que falta.`;
export const FIRST_PAGE_LABEL = 'Primeira página a imprimir';
/** Every page again, each marked "2ª VIA": a reprint, under the reprint permission. */
export const REPRINT_ALL_TEXT = 'Reimprimir todas (2ª via)';

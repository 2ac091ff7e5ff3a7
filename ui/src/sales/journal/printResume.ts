import type { JournalEntry } from './journalTypes';

/**
 * How the first print of a sale goes on after it was cut (paper out, a kill, a lost printer).
 * Only pages known to be out are skipped: a page the printer took may have been lost with its
 * buffer (a power loss), or printed after all.
 * - "fresh": no page was sent, or none is known to have been; the whole job prints;
 * - "rest": the printer confirmed the first pages and nothing beyond them is in doubt; the print
 *   goes on from the first page not confirmed;
 * - "choose": pages went out but which came out is not known: the printer took more than it
 *   confirmed (it does not confirm, or lost its power), or the print was cut while pages were
 *   still on their way. The operator looks at the paper and picks the first page to print;
 *   `from` is the first page not known to be out, `taken` what the printer took;
 * - "printed": every page came out; only a reprint ("2ª via") is left.
 * Printing every page again is a reprint in every case.
 */
export type PrintResume =
  | { kind: 'fresh' }
  | { kind: 'rest'; firstPage: number; missing: number; printed: number; total: number }
  | { kind: 'choose'; total: number; from: number; taken: number }
  | { kind: 'printed' };

export function printResumeOf(entry: JournalEntry | null | undefined): PrintResume {
  if (!entry) return { kind: 'fresh' };
  if (entry.printedAt) return { kind: 'printed' };
  const total = entry.pagesTotal ?? 0;
  if ((entry.printState !== 'printing' && entry.printState !== 'failed') || total <= 0)
    return { kind: 'fresh' };
  // A row written before the pages known out were kept has none: every page taken is in doubt.
  const printed = Math.min(entry.pagesPrinted ?? 0, total);
  const taken = Math.min(Math.max(entry.pagesTaken ?? 0, printed), total);
  if (entry.printState === 'failed' && printed > 0 && printed < total && taken === printed)
    return { kind: 'rest', firstPage: printed + 1, missing: total - printed, printed, total };
  return { kind: 'choose', total, from: printed < total ? printed + 1 : 1, taken };
}

/** "Imprimir as 15 páginas que faltam". */
export const missingPagesText = (missing: number) =>
  missing === 1 ? 'Imprimir a página que falta' : `Imprimir as ${missing} páginas que faltam`;

/** "Imprimir da página 6 à 20". */
export const fromPageText = (first: number, total: number) =>
  first >= total ? `Imprimir a página ${total}` : `Imprimir da página ${first} à ${total}`;

const pagesWord = (total: number) => (total === 1 ? 'página' : 'páginas');

/** "A impressora imprimiu 5 de 20 páginas." */
export const pagesPrintedText = (printed: number, total: number) =>
  `A impressora imprimiu ${printed} de ${total} ${pagesWord(total)}.`;

export const CUT_PRINT_TEXT =
  'A impressão foi interrompida: as páginas podem já ter saído da impressora.';
export const UNKNOWN_PAGES_TEXT =
  'A impressora não informou quantas páginas imprimiu. Confira o papel e escolha a primeira página que falta.';
/** A cut print: the pages the printer took before the cut, and more may have come out since. */
export const pagesTakenBeforeCutText = (taken: number, total: number) =>
  `A impressora recebeu ao menos ${taken} de ${total} ${pagesWord(total)}. Confira o papel e escolha a primeira página que falta.`;
/** A failed print whose printer took pages it never confirmed: they may be out, or lost. */
export const pagesTakenUnconfirmedText = (taken: number, total: number) =>
  `A impressora recebeu ${taken} de ${total} ${pagesWord(total)}, mas não confirmou quantas imprimiu. Confira o papel e escolha a primeira página que falta.`;
export const FIRST_PAGE_LABEL = 'Primeira página a imprimir';
/** Every page again, each marked "2ª VIA": a reprint, under the reprint permission. */
export const REPRINT_ALL_TEXT = 'Reimprimir todas (2ª via)';

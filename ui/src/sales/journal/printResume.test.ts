import { describe, expect, it } from 'vitest';
import type { JournalEntry } from './journalTypes';
import { printResumeOf } from './printResume';

const sale = (members: Partial<JournalEntry>): JournalEntry => ({
  key: 'key-1',
  id: 1,
  status: 'paid',
  pagesTotal: 20,
  ...members,
});

describe('printResumeOf', () => {
  // Only pages known to be out are skipped; a page the printer took may have gone with its
  // buffer, so it is the operator's to judge.
  it.each([
    [
      'a confirming printer lost its power after confirming 5',
      { printState: 'failed', pagesTaken: 5, pagesPrinted: 5 },
      { kind: 'rest', firstPage: 6, missing: 15, printed: 5, total: 20 },
    ],
    [
      'a printer that does not confirm lost its power with 8 taken',
      { printState: 'failed', pagesTaken: 8, pagesPrinted: 0 },
      { kind: 'choose', from: 1, taken: 8, total: 20 },
    ],
    [
      'the same on a print that went on from page 6',
      { printState: 'failed', pagesTaken: 12, pagesPrinted: 5 },
      { kind: 'choose', from: 6, taken: 12, total: 20 },
    ],
    [
      'a row from before the pages known out were kept',
      { printState: 'failed', pagesTaken: 5 },
      { kind: 'choose', from: 1, taken: 5, total: 20 },
    ],
    [
      'cut by a kill while printing',
      { printState: 'printing', pagesTaken: 7, pagesPrinted: 3 },
      { kind: 'choose', from: 4, taken: 7, total: 20 },
    ],
    [
      'failed before the printer took a page',
      { printState: 'failed', pagesTaken: 0, pagesPrinted: 0 },
      { kind: 'choose', from: 1, taken: 0, total: 20 },
    ],
    ['never sent', {}, { kind: 'fresh' }],
    ['printed whole', { printState: 'printed', printedAt: 1000 }, { kind: 'printed' }],
  ] as const)('%s', (_name, members, resume) => {
    expect(printResumeOf(sale(members))).toEqual(resume);
  });
});

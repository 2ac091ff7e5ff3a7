import { NumberInput, Stack, Text } from '@mantine/core';
import { useState, type ReactNode } from 'react';
import type { JournalEntry } from './journalTypes';
import {
  CUT_PRINT_TEXT,
  FIRST_PAGE_LABEL,
  UNKNOWN_PAGES_TEXT,
  fromPageText,
  missingPagesText,
  pagesPrintedText,
  pagesTakenBeforeCutText,
  pagesTakenUnconfirmedText,
  printResumeOf,
  type PrintResume,
} from './printResume';

function unknownPagesText(cut: boolean, taken: number, total: number): string {
  if (taken <= 0) return UNKNOWN_PAGES_TEXT;
  return cut ? pagesTakenBeforeCutText(taken, total) : pagesTakenUnconfirmedText(taken, total);
}

export interface PrintResumeView {
  resume: PrintResume;
  /** The print button's text when the print goes on from a page; null for the usual one. */
  resumeText: string | null;
  /** The first page the next first print starts at (undefined: the whole job). */
  firstPage: number | undefined;
  /** What the operator should know of the cut print. */
  details: ReactNode;
  /** The first page to print, when the operator must choose it (beside the print button). */
  chooser: ReactNode;
}

/**
 * How the first print of a journalled sale goes on: from the first page the printer did not
 * confirm, or from a page the operator picks when the printer could not tell. `printingNow`: this
 * window is printing it, so a "printing" entry was not cut.
 */
export function usePrintResume(
  entry: JournalEntry | null | undefined,
  printingNow: boolean,
): PrintResumeView {
  const resume = printResumeOf(entry);
  // Null until the operator picks a page: the entry (and so the page suggested) may come later.
  // Empty while the operator clears the field to type another page.
  const [chosen, setChosen] = useState<number | '' | null>(null);
  const cut = entry?.printState === 'printing' && !printingNow;
  if (printingNow || resume.kind === 'fresh' || resume.kind === 'printed')
    return { resume, resumeText: null, firstPage: undefined, details: null, chooser: null };
  if (resume.kind === 'rest') {
    return {
      resume,
      resumeText: missingPagesText(resume.missing),
      firstPage: resume.firstPage,
      details: (
        <Stack gap={4}>
          {cut && <Text size="sm">{CUT_PRINT_TEXT}</Text>}
          <Text size="sm">{pagesPrintedText(resume.printed, resume.total)}</Text>
        </Stack>
      ),
      chooser: null,
    };
  }
  const first = Math.min(
    Math.max(typeof chosen === 'number' ? chosen : resume.from, 1),
    resume.total,
  );
  return {
    resume,
    resumeText: fromPageText(first, resume.total),
    firstPage: first,
    details: (
      <Stack gap={4}>
        {cut && <Text size="sm">{CUT_PRINT_TEXT}</Text>}
        <Text size="sm">{unknownPagesText(cut, resume.taken, resume.total)}</Text>
      </Stack>
    ),
    chooser: (
      <NumberInput
        label={FIRST_PAGE_LABEL}
        min={1}
        max={resume.total}
        allowDecimal={false}
        allowNegative={false}
        clampBehavior="strict"
        value={chosen === '' ? '' : first}
        onChange={(value) => setChosen(typeof value === 'number' ? value : '')}
        w={180}
      />
    ),
  };
}

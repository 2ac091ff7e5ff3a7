import { createSelector } from '@reduxjs/toolkit';
import type { RootState } from '../../app/store';
import {
  selectJournalEntry,
  selectPrintingNow,
  selectPrintRun,
} from '../../sales/journal/journalSlice';
import type { JournalEntry } from '../../sales/journal/journalTypes';
import { printResumeOf, type PrintResume } from '../../sales/journal/printResume';

export interface SalePrintStatus {
  entry: JournalEntry | null;
  /** A print of it runs now from this window. */
  printing: boolean;
  /** Undefined while no print of it was ever tried; then whether its pages all came out. */
  printed: boolean | undefined;
  /** Tried from this window already: a later first print is a retry. */
  tried: boolean;
  /** The cause of this window's last failed print of it. */
  failure: string | null;
  /** How its first print goes on after a cut. */
  resume: PrintResume;
}

/** A sale's print, derived from its ledger row and this window's prints in flight. */
export const selectSalePrint = (key: string | null) =>
  createSelector(
    [
      (state: Pick<RootState, 'journal'>) => selectJournalEntry(key)(state),
      (state: Pick<RootState, 'journal'>) => selectPrintingNow(key)(state),
      (state: Pick<RootState, 'journal'>) => selectPrintRun(key)(state),
    ],
    (entry, printing, run): SalePrintStatus => {
      let printed: boolean | undefined;
      if (entry?.printedAt || run?.printed === true) printed = true;
      else if (run?.printed === false || entry?.printState) printed = false;
      return {
        entry,
        printing,
        printed,
        tried: run !== null,
        failure: run?.failure ?? null,
        resume: printed === true ? { kind: 'printed' } : printResumeOf(entry),
      };
    },
  );

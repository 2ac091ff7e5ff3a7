import { createStoreThunk } from '../../app/storeThunk';
import { getErrorText } from '../../core/api/errorText';
import {
  NOT_PAID_TEXT,
  fetchJournalOrder,
  salePrintEnded,
  salePrintStarted,
  selectJournalEntry,
  selectPrintRun,
} from '../../sales/journal/journalSlice';
import { registerReprintOrder } from '../../sales/order/orderSlice';
import { REFUNDED_REPRINT_TEXT } from '../../sales/refund/refundTexts';
import { withoutRefunded } from '../../sales/refund/refundTypes';
import { isOrderRegistered, type OrderRecord } from '../../sales/order/orderTypes';
import { printJob } from '../printerSlice';
import { makeOrderPrintJob } from './orderPrintJobs';

export interface SalePrint {
  /** The sale's idempotency key: its ledger row, and its prints in flight. */
  key: string;
  /** The order in hand; fetched again from the service when absent. */
  order?: OrderRecord;
  /** Sale module of the order in hand; a ledger row names its own. */
  module?: string | null;
  /** Every page again, marked "2ª VIA" and registered at the service. */
  reprint: boolean;
  /** Where a cut first print goes on (1-based); the whole job when absent. */
  firstPage?: number;
  /** Paid in cash: the sale's first print opens the drawer (on a printer with one). */
  cashSale?: boolean;
}

const textOf = (failure: unknown) =>
  typeof failure === 'string' ? failure : getErrorText(failure);

/**
 * The one way a sale prints, from the sale result view and from the day's sales alike. The host
 * records in the sale's ledger row how far the print gets and answers the row with the outcome;
 * a reprint carries the reprint mark and is registered at the service. The cash drawer opens
 * with the first print of a cash sale only: never on a retry, the rest of a cut print or a
 * reprint. One print of a sale at a time.
 */
export const printSale = createStoreThunk(
  'printer/printSale',
  async (
    { key, order, module, reprint, firstPage, cashSale = false }: SalePrint,
    { getState, dispatch, rejectWithValue },
  ) => {
    const before = getState();
    const entry = selectJournalEntry(key)(before);
    const { account } = before.journal;
    // The host records a print state once a print's first bytes (the pulse with them) leave:
    // a print the printer refused before that (its status said paper out) opened nothing. A sale
    // the ledger does not hold goes by this window's own attempts.
    const sentBefore = entry ? Boolean(entry.printState) : selectPrintRun(key)(before) !== null;
    dispatch(salePrintStarted(key));
    const end = (printed: boolean, failure: string | null) =>
      dispatch(salePrintEnded({ key, printed, failure }));
    let job;
    let sold: OrderRecord;
    try {
      // A sale of the ledger is printed as the service has it now, and only once paid.
      const fetched = order
        ? null
        : entry
          ? await dispatch(fetchJournalOrder(entry)).unwrap()
          : null;
      if (!order && (!fetched || !isOrderRegistered(fetched))) throw NOT_PAID_TEXT;
      sold = (order ?? fetched)!;
      // Refunded tickets or vouchers are void: they never print again.
      if (entry?.refunds?.length) {
        const left = withoutRefunded(sold, entry.refunds);
        if (!left) throw REFUNDED_REPRINT_TEXT;
        sold = left;
      }
      job = await makeOrderPrintJob(sold, module ?? entry?.module, reprint);
    } catch (failure) {
      end(false, textOf(failure));
      return rejectWithValue(textOf(failure));
    }
    const resumes = !reprint && firstPage !== undefined && firstPage > 1;
    try {
      await dispatch(
        printJob({
          job,
          openDrawer: cashSale && !reprint && !resumes && !sentBefore,
          extras: {
            ledger: account && entry ? { account, key, reprint } : undefined,
            firstPage: resumes ? firstPage : undefined,
          },
        }),
      ).unwrap();
    } catch (failure) {
      end(false, textOf(failure));
      return rejectWithValue(textOf(failure));
    }
    end(true, null);
    // The reprint stands even when its registration fails; the order store logs that.
    if (reprint) void dispatch(registerReprintOrder({ id: sold.id }));
    return key;
  },
  { condition: ({ key }, { getState }) => !getState().journal.printing.includes(key) },
);

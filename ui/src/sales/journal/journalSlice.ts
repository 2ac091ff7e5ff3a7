import { createSelector, createSlice } from '@reduxjs/toolkit';
import type { RootState } from '../../app/store';
import { makeOrderPrintJob } from '../../printer/jobs/orderPrintJobs';
import { createStoreThunk, reportStoreFailure } from '../../app/storeThunk';
import { getErrorText } from '../../core/api/errorText';
import { logError } from '../../core/log';
import { printJob } from '../../printer/printerSlice';
import { registerReprintOrder } from '../order/orderSlice';
import { OrderService } from '../order/OrderService';
import { CANCEL_REASON, isOrderRegistered } from '../order/orderTypes';
import { REFUNDED_REPRINT_TEXT } from '../refund/refundTexts';
import { withoutRefunded } from '../refund/refundTypes';
import { journalFailureText } from './journalFailure';
import { JournalService } from './JournalService';
import { resolveRegistration } from './journalResolution';
import {
  codesOf,
  isUnconfirmed,
  isUnprinted,
  journalStatusOf,
  orderMembersOf,
  type JournalChange,
  type JournalEntry,
} from './journalTypes';

export interface JournalState {
  /** The login whose journal is shown; null while nobody is logged in. */
  account: string | null;
  entries: JournalEntry[];
  status: 'idle' | 'loading' | 'ready' | 'error';
  /** Why the journal could not be written, shown until a write or a check succeeds. */
  writeError: string | null;
  /** Sales whose print runs now from this window. */
  printing: (number | string)[];
  /** The unconfirmed registrations are being sent again. */
  resolving: boolean;
}

const initialState: JournalState = {
  account: null,
  entries: [],
  status: 'idle',
  writeError: null,
  printing: [],
  resolving: false,
};

export const NOT_PAID_TEXT = 'O pagamento desta venda ainda não foi confirmado!';
export const NO_ACCOUNT_TEXT = 'Nenhum operador conectado!';

/** Reads the account's journal from the host. */
export const loadJournal = createStoreThunk(
  'journal/loadJournal',
  async (account: string, { rejectWithValue }) => {
    try {
      return { account, entries: await JournalService.list(account) };
    } catch (failure) {
      logError('loadJournal.error: ', failure);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

/**
 * Reads one entry back from the host (what it wrote while printing): a day's journal is too
 * large to read whole after every sale.
 */
export const readJournalEntry = createStoreThunk(
  'journal/readJournalEntry',
  async (id: number | string, { getState, rejectWithValue }) => {
    const { account } = getState().journal;
    if (!account) return rejectWithValue(NO_ACCOUNT_TEXT);
    try {
      return { account, entry: await JournalService.entry(account, id) };
    } catch (failure) {
      logError('readJournalEntry.error: ', failure);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

/** Writes a new entry or a change of one; a failure is the journal's, told by its banner. */
export const recordJournalEntry = createStoreThunk(
  'journal/recordJournalEntry',
  async (change: JournalChange, { getState, rejectWithValue }) => {
    const { account } = getState().journal;
    if (!account) return rejectWithValue(NO_ACCOUNT_TEXT);
    try {
      return await JournalService.record(account, change);
    } catch (failure) {
      logError('recordJournalEntry.error: ', failure);
      return rejectWithValue(journalFailureText(failure));
    }
  },
);

/** Asks the host whether the journal can be written now. */
export const checkJournal = createStoreThunk(
  'journal/checkJournal',
  async (_arg: void, { getState, rejectWithValue }) => {
    const { account } = getState().journal;
    if (!account) return rejectWithValue(NO_ACCOUNT_TEXT);
    try {
      await JournalService.check(account);
      return null;
    } catch (failure) {
      logError('checkJournal.error: ', failure);
      return rejectWithValue(journalFailureText(failure));
    }
  },
);

/** The order as the service has it now; its status goes to the journal. */
export const fetchJournalOrder = createStoreThunk(
  'journal/fetchOrder',
  async (id: number | string, { dispatch, rejectWithValue }) => {
    try {
      const order = await OrderService.get(id);
      const codes = codesOf(order);
      await dispatch(
        recordJournalEntry({
          id,
          status: journalStatusOf(order),
          ...(codes.length ? { codes } : {}),
        }),
      );
      return order;
    } catch (failure) {
      reportStoreFailure('fetchJournalOrder', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

export interface JournalPrint {
  id: number | string;
  /** Every page again, marked "2ª VIA" and registered at the service. */
  reprint: boolean;
  /** Where a cut first print goes on (1-based); the whole job when absent. */
  firstPage?: number;
}

/**
 * Prints a sale of the journal: the order is fetched again and its job built as the sale
 * result view builds it. The host notes in the entry how far the print gets; a reprint carries
 * the reprint mark and is registered at the service.
 */
export const printJournalSale = createStoreThunk(
  'journal/printJournalSale',
  async ({ id, reprint, firstPage }: JournalPrint, { getState, dispatch, rejectWithValue }) => {
    const { account, entries } = getState().journal;
    const entry = entries.find((candidate) => candidate.id === id);
    let job;
    try {
      const order = await dispatch(fetchJournalOrder(id)).unwrap();
      if (!isOrderRegistered(order) && !entry?.refunds?.length)
        return rejectWithValue(NOT_PAID_TEXT);
      // Refunded tickets or vouchers are void: they never print again.
      const live = withoutRefunded(order, entry?.refunds);
      if (!live) return rejectWithValue(REFUNDED_REPRINT_TEXT);
      job = await makeOrderPrintJob(live, entry?.module, reprint);
    } catch (failure) {
      return rejectWithValue(typeof failure === 'string' ? failure : getErrorText(failure));
    }
    try {
      await dispatch(
        printJob({ job, extras: printExtrasOf(account, id, reprint, firstPage) }),
      ).unwrap();
    } catch (failure) {
      return rejectWithValue(typeof failure === 'string' ? failure : getErrorText(failure));
    }
    // The reprint stands even when its registration fails; the order store logs that.
    if (reprint) void dispatch(registerReprintOrder({ id }));
    return id;
  },
);

/** The journal reference and first page a sale's print job carries. */
export function printExtrasOf(
  account: string | null,
  id: number | string,
  reprint: boolean,
  firstPage?: number,
) {
  return {
    journal: account ? { account, id, reprint } : undefined,
    firstPage: !reprint && firstPage && firstPage > 1 ? firstPage : undefined,
  };
}

/** Asks the service whether the payment of a pending sale arrived. */
export const verifyJournalPayment = createStoreThunk(
  'journal/verifyJournalPayment',
  async (id: number | string, { dispatch, rejectWithValue }) => {
    try {
      return journalStatusOf(await dispatch(fetchJournalOrder(id)).unwrap());
    } catch (failure) {
      return rejectWithValue(typeof failure === 'string' ? failure : getErrorText(failure));
    }
  },
);

/** Cancels a pending sale at the service, with the checkout's reason. */
export const cancelJournalSale = createStoreThunk(
  'journal/cancelJournalSale',
  async (id: number | string, { dispatch, rejectWithValue }) => {
    try {
      await OrderService.cancel(id, CANCEL_REASON);
    } catch (failure) {
      reportStoreFailure('cancelJournalSale', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
    await dispatch(recordJournalEntry({ id, status: 'cancelled' }));
    return id;
  },
);

export interface Resolution {
  /** Only this entry (the day's sales "Verificar"); every unconfirmed one when absent. */
  id?: number | string;
  /** Also ask the service about pending payments (start-up and login). */
  pending?: boolean;
}

/**
 * Sends every unconfirmed registration again under its own key: the service answers the order
 * it made (or makes it now), or refuses it; no answer leaves it for the next time. The
 * checkout's own attempt is left to the checkout. With `pending`, pending payments are asked
 * for too. Answers the entries as they stand afterwards, by id.
 */
export const resolveJournalSales = createStoreThunk(
  'journal/resolveJournalSales',
  async ({ id, pending = false }: Resolution, { getState, dispatch }) => {
    const state = getState();
    const { payment } = state;
    const held = payment.status !== 'idle' ? payment.idempotencyKey : null;
    const wanted = (entry: JournalEntry) => id === undefined || entry.id === id;
    const resolved: JournalEntry[] = [];
    for (const entry of state.journal.entries.filter(wanted)) {
      if (isUnconfirmed(entry) && entry.idempotencyKey !== held) {
        const outcome = await resolveRegistration(entry);
        if (outcome.kind === 'unreachable') break;
        if (outcome.kind === 'unknown') continue;
        const change: JournalChange =
          outcome.kind === 'order'
            ? { ...orderMembersOf(outcome.order), idempotencyKey: entry.idempotencyKey }
            : { id: entry.id, status: 'refused', refusal: outcome.text, request: null };
        const stored = await dispatch(recordJournalEntry(change));
        if (recordJournalEntry.fulfilled.match(stored)) resolved.push(stored.payload);
      } else if (pending && entry.status === 'pending') {
        const fetched = await dispatch(fetchJournalOrder(entry.id));
        if (fetchJournalOrder.rejected.match(fetched)) continue;
      }
    }
    return resolved;
  },
  {
    condition: (_arg, { getState }) =>
      !getState().journal.resolving && !!getState().journal.account,
  },
);

function upsert(state: JournalState, stored: JournalEntry, key?: string | null) {
  // A registration's entry is found by its key: it takes the order's id when the order is known.
  const index = state.entries.findIndex(
    (entry) => entry.id === stored.id || (!!key && entry.idempotencyKey === key),
  );
  if (index >= 0) state.entries[index] = stored;
  else state.entries.unshift(stored);
}

const journalSlice = createSlice({
  name: 'journal',
  initialState,
  reducers: {
    setJournalAccount(state, { payload }: { payload: string | null }) {
      if (state.account === payload) return;
      state.account = payload;
      state.entries = [];
      state.status = 'idle';
      state.writeError = null;
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(loadJournal.pending, (state) => {
        state.status = 'loading';
      })
      .addCase(loadJournal.fulfilled, (state, { payload }) => {
        // A load for an account no longer in use is dropped.
        if (payload.account !== state.account) return;
        state.entries = payload.entries;
        state.status = 'ready';
      })
      .addCase(loadJournal.rejected, (state) => {
        state.status = 'error';
      })
      .addCase(readJournalEntry.fulfilled, (state, { payload }) => {
        if (payload.account === state.account && payload.entry) upsert(state, payload.entry);
      })
      .addCase(recordJournalEntry.fulfilled, (state, { payload, meta }) => {
        upsert(state, payload, meta.arg.idempotencyKey);
        state.writeError = null;
      })
      .addCase(recordJournalEntry.rejected, (state, { payload }) => {
        if (payload && payload !== NO_ACCOUNT_TEXT) state.writeError = payload;
      })
      .addCase(checkJournal.fulfilled, (state) => {
        state.writeError = null;
      })
      .addCase(checkJournal.rejected, (state, { payload }) => {
        if (payload && payload !== NO_ACCOUNT_TEXT) state.writeError = payload;
      })
      .addCase(resolveJournalSales.pending, (state) => {
        state.resolving = true;
      })
      .addCase(resolveJournalSales.fulfilled, (state) => {
        state.resolving = false;
      })
      .addCase(resolveJournalSales.rejected, (state) => {
        state.resolving = false;
      })
      .addCase(printJob.pending, (state, { meta }) => {
        const id = meta.arg.extras?.journal?.id;
        if (id !== undefined) state.printing.push(id);
      })
      .addMatcher(
        (action) => printJob.fulfilled.match(action) || printJob.rejected.match(action),
        (state, { meta }: ReturnType<typeof printJob.fulfilled | typeof printJob.rejected>) => {
          const id = meta.arg.extras?.journal?.id;
          const at = state.printing.indexOf(id as number | string);
          if (at >= 0) state.printing.splice(at, 1);
        },
      );
  },
});

export const { setJournalAccount } = journalSlice.actions;
export default journalSlice.reducer;

type WithJournal = Pick<RootState, 'journal'>;

export const selectJournal = (state: WithJournal) => state.journal;
export const selectJournalEntries = (state: WithJournal) => state.journal.entries;
export const selectJournalEntry = (id: number | string | null) => (state: WithJournal) =>
  state.journal.entries.find((entry) => entry.id === id) ?? null;
export const selectJournalWriteError = (state: WithJournal) => state.journal.writeError;
export const selectUnprintedSales = createSelector([selectJournalEntries], (entries) =>
  entries.filter(isUnprinted),
);
/** Whether this window is printing the sale now (a "printing" entry otherwise was cut). */
export const selectPrintingNow = (id: number | string | null) => (state: WithJournal) =>
  id !== null && state.journal.printing.includes(id);

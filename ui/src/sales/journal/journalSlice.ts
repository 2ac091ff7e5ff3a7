import { createSelector, createSlice, type PayloadAction } from '@reduxjs/toolkit';
import type { RootState } from '../../app/store';
import { createStoreThunk, reportStoreFailure } from '../../app/storeThunk';
import { getErrorText } from '../../core/api/errorText';
import { logError } from '../../core/log';
import { printJob } from '../../printer/printerSlice';
import { OrderService } from '../order/OrderService';
import { CANCEL_REASON } from '../order/orderTypes';
import { journalFailureText, ledgerRecoveredText } from './journalFailure';
import { LedgerService } from './LedgerService';
import { resolveRegistration } from './journalResolution';
import {
  awaitsAction,
  codesOf,
  isUnconfirmed,
  isUnprinted,
  journalStatusOf,
  orderMembersOf,
  type JournalChange,
  type JournalEntry,
  type MethodTotal,
} from './journalTypes';

/** How this window's latest print of a sale ended: what the ledger row does not keep. */
export interface PrintRun {
  key: string;
  /** Null while its first print runs; true once any print of it came out. */
  printed: boolean | null;
  /** The cause of its last failed print, until a print of it succeeds. */
  failure: string | null;
}

/** The day "Vendas do dia" shows: [from, to) in ms, the page's local calendar day. */
export interface DayView {
  from: number;
  to: number;
  entries: JournalEntry[];
  totals: MethodTotal[];
  status: 'loading' | 'ready' | 'error';
}

export interface JournalState {
  /** The login whose ledger is shown; null while nobody is logged in. */
  account: string | null;
  /**
   * The sales that need the operator (unprinted, unconfirmed, pending) and the sale in hand of
   * this window's checkout; never the month.
   */
  entries: JournalEntry[];
  status: 'idle' | 'loading' | 'ready' | 'error';
  /** The key of this window's latest sale, kept among the entries for its result view. */
  current: string | null;
  /** The day on screen in "Vendas do dia"; null while the page is not open. */
  day: DayView | null;
  /** Why the ledger could not be written, shown until a write or a check succeeds. */
  writeError: string | null;
  /** The ledger was found damaged and rebuilt from the rows that could be read. */
  recovered: string | null;
  /** Keys of the sales whose print runs now from this window. */
  printing: string[];
  /** The latest prints of this window, newest last. */
  runs: PrintRun[];
  /** The unconfirmed registrations are being sent again. */
  resolving: boolean;
}

const initialState: JournalState = {
  account: null,
  entries: [],
  status: 'idle',
  current: null,
  day: null,
  writeError: null,
  recovered: null,
  printing: [],
  runs: [],
  resolving: false,
};

/** How long after a damaged ledger was rebuilt the banner tells of it. */
export const RECOVERY_TOLD_MS = 24 * 60 * 60 * 1000;

/** Prints of older sales are of no use to any screen. */
const KEPT_RUNS = 20;

export const NOT_PAID_TEXT = 'O pagamento desta venda ainda não foi confirmado!';
export const NO_ACCOUNT_TEXT = 'Nenhum operador conectado!';

/** Reads the account's sales that need the operator. */
export const loadJournal = createStoreThunk(
  'journal/loadJournal',
  async (account: string, { rejectWithValue }) => {
    try {
      return { account, entries: await LedgerService.open(account) };
    } catch (failure) {
      logError('loadJournal.error: ', failure);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

/** Reads one local day of the ledger, [from, to) in ms, with its totals. */
export const loadDay = createStoreThunk(
  'journal/loadDay',
  async ({ from, to }: { from: number; to: number }, { getState, rejectWithValue }) => {
    const { account } = getState().journal;
    if (!account) return rejectWithValue(NO_ACCOUNT_TEXT);
    try {
      return { account, ...(await LedgerService.day(account, from, to)) };
    } catch (failure) {
      logError('loadDay.error: ', failure);
      return rejectWithValue(getErrorText(failure));
    }
  },
  {
    // The day already on its way (asked as its screen opened) is not asked again.
    condition: ({ from }, { getState }) => {
      const { day } = getState().journal;
      return !(day?.from === from && day.status === 'loading');
    },
  },
);

/** Writes a new sale or a change of one; a failure is the ledger's, told by its banner. */
export const recordJournalEntry = createStoreThunk(
  'journal/recordJournalEntry',
  async (change: JournalChange, { getState, rejectWithValue }) => {
    const { account } = getState().journal;
    if (!account) return rejectWithValue(NO_ACCOUNT_TEXT);
    try {
      return await LedgerService.record(account, change);
    } catch (failure) {
      logError('recordJournalEntry.error: ', failure);
      return rejectWithValue(journalFailureText(failure));
    }
  },
);

/** Asks the host whether the ledger can be written now, with a one-row write. */
export const checkJournal = createStoreThunk(
  'journal/checkJournal',
  async (_arg: { atLogin?: boolean } | void, { getState, rejectWithValue }) => {
    const { account } = getState().journal;
    if (!account) return rejectWithValue(NO_ACCOUNT_TEXT);
    let status;
    try {
      status = await LedgerService.status(account);
    } catch (failure) {
      logError('checkJournal.error: ', failure);
      return rejectWithValue(journalFailureText(failure));
    }
    if (!status.writable) return rejectWithValue(journalFailureText(status.error ?? ''));
    // A rebuild is told for a day after it: the operator checks the day's sales once.
    const recent = status.recovered && Date.now() - status.recovered.at < RECOVERY_TOLD_MS;
    return { recovered: recent ? ledgerRecoveredText(status.recovered!) : null };
  },
);

/** The order of a sale as the service has it now; its status goes to the ledger. */
export const fetchJournalOrder = createStoreThunk(
  'journal/fetchOrder',
  async ({ key, id }: Pick<JournalEntry, 'key' | 'id'>, { dispatch, rejectWithValue }) => {
    try {
      const order = await OrderService.get(id);
      // A transfer's codes come with its payment: the ledger gets them once they exist.
      const codes = codesOf(order);
      await dispatch(
        recordJournalEntry({
          key,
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

/** Asks the service whether the payment of a pending sale arrived. */
export const verifyJournalPayment = createStoreThunk(
  'journal/verifyJournalPayment',
  async (sale: Pick<JournalEntry, 'key' | 'id'>, { dispatch, rejectWithValue }) => {
    try {
      return journalStatusOf(await dispatch(fetchJournalOrder(sale)).unwrap());
    } catch (failure) {
      return rejectWithValue(typeof failure === 'string' ? failure : getErrorText(failure));
    }
  },
);

/** Cancels a pending sale at the service, with the checkout's reason. */
export const cancelJournalSale = createStoreThunk(
  'journal/cancelJournalSale',
  async ({ key, id }: Pick<JournalEntry, 'key' | 'id'>, { dispatch, rejectWithValue }) => {
    try {
      await OrderService.cancel(id, CANCEL_REASON);
    } catch (failure) {
      reportStoreFailure('cancelJournalSale', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
    await dispatch(recordJournalEntry({ key, status: 'cancelled' }));
    return key;
  },
);

export interface Resolution {
  /** Only this sale (the day's sales "Verificar"); every unconfirmed one when absent. */
  key?: string;
  /** Also ask the service about pending payments (start-up and login). */
  pending?: boolean;
}

/**
 * Sends every unconfirmed registration again under its own key: the service answers the order
 * it made (or makes it now), or refuses it; no answer leaves it for the next time. The
 * checkout's own attempt is left to the checkout. With `pending`, pending payments are asked
 * for too. Answers the entries resolved, as they stand afterwards.
 */
export const resolveJournalSales = createStoreThunk(
  'journal/resolveJournalSales',
  async ({ key, pending = false }: Resolution, { getState, dispatch }) => {
    const state = getState();
    const { payment } = state;
    const held = payment.status !== 'idle' ? payment.idempotencyKey : null;
    const wanted = (entry: JournalEntry) => key === undefined || entry.key === key;
    const resolved: JournalEntry[] = [];
    for (const entry of state.journal.entries.filter(wanted)) {
      if (isUnconfirmed(entry) && entry.key !== held) {
        const outcome = await resolveRegistration(entry);
        if (outcome.kind === 'unreachable') break;
        if (outcome.kind === 'unknown') continue;
        const change: JournalChange =
          outcome.kind === 'order'
            ? orderMembersOf(outcome.order, entry.key)
            : { key: entry.key, status: 'refused', refusal: outcome.text, request: null };
        const stored = await dispatch(recordJournalEntry(change));
        if (recordJournalEntry.fulfilled.match(stored)) resolved.push(stored.payload);
      } else if (pending && entry.status === 'pending') {
        const fetched = await dispatch(fetchJournalOrder(entry));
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

const isOfDay = (entry: JournalEntry, day: DayView) =>
  typeof entry.time === 'number' && entry.time >= day.from && entry.time < day.to;

/** A row the host stored: it stays among the entries while it needs the operator. */
function upsert(state: JournalState, stored: JournalEntry) {
  const index = state.entries.findIndex((entry) => entry.key === stored.key);
  const kept = awaitsAction(stored) || stored.key === state.current;
  if (index >= 0 && kept) state.entries[index] = stored;
  else if (index >= 0) state.entries.splice(index, 1);
  else if (kept) state.entries.unshift(stored);
  const { day } = state;
  if (!day) return;
  const at = day.entries.findIndex((entry) => entry.key === stored.key);
  // An older sale listed on today's page while it waited stays there, printed, until it closes.
  const leftOpen = index >= 0 && !kept && day.to > Date.now();
  if (at >= 0) day.entries[at] = stored;
  else if (isOfDay(stored, day) || leftOpen) {
    const later = day.entries.findIndex((entry) => (entry.time ?? 0) <= (stored.time ?? 0));
    day.entries.splice(later < 0 ? day.entries.length : later, 0, stored);
  }
}

/** What a print with a ledger reference brought back: the stored row and a failed write. */
function takeLedgerRecord(
  state: JournalState,
  ledger: { entry: unknown; ledgerError: string | null } | null | undefined,
) {
  if (!ledger) return;
  const entry = ledger.entry as JournalEntry | null;
  if (entry && typeof entry === 'object' && typeof entry.key === 'string') upsert(state, entry);
  state.writeError = ledger.ledgerError ? journalFailureText(ledger.ledgerError) : null;
}

const journalSlice = createSlice({
  name: 'journal',
  initialState,
  reducers: {
    setJournalAccount(state, { payload }: PayloadAction<string | null>) {
      if (state.account === payload) return;
      return { ...initialState, account: payload };
    },
    /** The operator read that the ledger was rebuilt. */
    ledgerRecoveryDismissed(state) {
      state.recovered = null;
    },
    /** "Vendas do dia" closed: its day leaves the store. */
    dayClosed(state) {
      state.day = null;
    },
    salePrintStarted(state, { payload: key }: PayloadAction<string>) {
      state.printing.push(key);
      const run = state.runs.find((candidate) => candidate.key === key);
      if (!run) state.runs.push({ key, printed: null, failure: null });
      if (state.runs.length > KEPT_RUNS) state.runs.splice(0, state.runs.length - KEPT_RUNS);
    },
    salePrintEnded(
      state,
      { payload }: PayloadAction<{ key: string; printed: boolean; failure: string | null }>,
    ) {
      const at = state.printing.indexOf(payload.key);
      if (at >= 0) state.printing.splice(at, 1);
      const run = state.runs.find((candidate) => candidate.key === payload.key);
      if (!run) return;
      // A failed reprint leaves the sale printed.
      run.printed = run.printed === true || payload.printed;
      run.failure = payload.failure;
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
        const current = state.entries.find((entry) => entry.key === state.current);
        state.entries = payload.entries;
        if (current && !payload.entries.some((entry) => entry.key === current.key))
          state.entries.unshift(current);
        state.status = 'ready';
      })
      .addCase(loadJournal.rejected, (state) => {
        state.status = 'error';
      })
      .addCase(loadDay.pending, (state, { meta }) => {
        const { from, to } = meta.arg;
        // The day on screen stays while the same day is read again.
        if (state.day?.from === from) state.day.status = 'loading';
        else state.day = { from, to, entries: [], totals: [], status: 'loading' };
      })
      .addCase(loadDay.fulfilled, (state, { payload, meta }) => {
        if (payload.account !== state.account || state.day?.from !== meta.arg.from) return;
        state.day = {
          ...meta.arg,
          entries: payload.entries,
          totals: payload.totals,
          status: 'ready',
        };
      })
      .addCase(loadDay.rejected, (state, { meta }) => {
        if (state.day?.from === meta.arg.from) state.day.status = 'error';
      })
      .addCase(recordJournalEntry.pending, (state, { meta }) => {
        // A new registration of this window is the sale in hand; the one before it stays only
        // while it needs the operator (a day of sales would pile up otherwise).
        if (meta.arg.status !== 'registering' || meta.arg.key === state.current) return;
        const before = state.entries.findIndex((entry) => entry.key === state.current);
        if (before >= 0 && !awaitsAction(state.entries[before])) state.entries.splice(before, 1);
        state.current = meta.arg.key;
      })
      .addCase(recordJournalEntry.fulfilled, (state, { payload }) => {
        upsert(state, payload);
        state.writeError = null;
      })
      .addCase(recordJournalEntry.rejected, (state, { payload }) => {
        if (payload && payload !== NO_ACCOUNT_TEXT) state.writeError = payload;
      })
      .addCase(checkJournal.fulfilled, (state, { payload, meta }) => {
        state.writeError = null;
        // Told at the login's check; the banner's re-checks leave a dismissed notice dismissed.
        if (meta.arg?.atLogin) state.recovered = payload.recovered;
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
      .addCase(printJob.fulfilled, (state, { payload }) => takeLedgerRecord(state, payload.ledger))
      .addCase(printJob.rejected, (state, { meta }) => takeLedgerRecord(state, meta.ledger));
  },
});

export const {
  setJournalAccount,
  ledgerRecoveryDismissed,
  dayClosed,
  salePrintStarted,
  salePrintEnded,
} = journalSlice.actions;
export default journalSlice.reducer;

type WithJournal = Pick<RootState, 'journal'>;

export const selectJournal = (state: WithJournal) => state.journal;
export const selectJournalEntries = (state: WithJournal) => state.journal.entries;
export const selectDay = (state: WithJournal) => state.journal.day;
/** The sale under `key`: among the open ones and the sale in hand, or on the day shown. */
export const selectJournalEntry = (key: string | null) => (state: WithJournal) =>
  (key !== null &&
    (state.journal.entries.find((entry) => entry.key === key) ??
      state.journal.day?.entries.find((entry) => entry.key === key))) ||
  null;
export const selectJournalWriteError = (state: WithJournal) => state.journal.writeError;
export const selectLedgerRecovered = (state: WithJournal) => state.journal.recovered;
export const selectUnprintedSales = createSelector([selectJournalEntries], (entries) =>
  entries.filter(isUnprinted),
);
/** Whether this window is printing the sale now (a "printing" row otherwise was cut). */
export const selectPrintingNow = (key: string | null) => (state: WithJournal) =>
  key !== null && state.journal.printing.includes(key);
export const selectPrintRun = (key: string | null) => (state: WithJournal) =>
  state.journal.runs.find((run) => run.key === key) ?? null;
/**
 * The key of the sale an order of this window belongs to: the sale in hand when it is that
 * order, else the open sale of that order id.
 */
export const selectSaleKeyOfOrder =
  (orderId: number | string | null | undefined) =>
  (state: Pick<RootState, 'journal' | 'payment'>) => {
    const { entries, current } = state.journal;
    const inHand = entries.find((entry) => entry.key === current);
    if (inHand && inHand.id === orderId) return inHand.key;
    return (
      entries.find((entry) => entry.id === orderId)?.key ??
      state.payment.idempotencyKey ??
      (orderId === null || orderId === undefined ? null : `order:${String(orderId)}`)
    );
  };

import { createSelector, createSlice } from '@reduxjs/toolkit';
import type { RootState } from '../../app/store';
import { makeOrderPrintJob } from '../../cashier/printJobs/orderPrintJobs';
import { createStoreThunk, reportStoreFailure } from '../../catalog/storeThunk';
import { getErrorText } from '../../core/api/errorText';
import { logError } from '../../core/log';
import { printJob } from '../../printer/printerSlice';
import { registerReprintOrder } from '../order/orderSlice';
import { OrderService } from '../order/OrderService';
import { isOrderRegistered } from '../order/orderTypes';
import { CANCEL_REASON } from '../payment/paymentSlice';
import { JournalService } from './JournalService';
import {
  isUnprinted,
  journalStatusOf,
  type JournalChange,
  type JournalEntry,
} from './journalTypes';

export interface JournalState {
  /** The login whose journal is shown; null while nobody is logged in. */
  account: string | null;
  entries: JournalEntry[];
  status: 'idle' | 'loading' | 'ready' | 'error';
}

const initialState: JournalState = { account: null, entries: [], status: 'idle' };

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

/** Writes a new entry or a change of one; the sale goes on whatever the outcome. */
export const recordJournalEntry = createStoreThunk(
  'journal/recordJournalEntry',
  async (change: JournalChange, { getState, rejectWithValue }) => {
    const { account } = getState().journal;
    if (!account) return rejectWithValue(NO_ACCOUNT_TEXT);
    try {
      return await JournalService.record(account, change);
    } catch (failure) {
      logError('recordJournalEntry.error: ', failure);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

/** Counts one more reprint of a sale. */
export const countJournalReprint = createStoreThunk(
  'journal/countJournalReprint',
  async (id: number | string, { getState, rejectWithValue }) => {
    const { account } = getState().journal;
    if (!account) return rejectWithValue(NO_ACCOUNT_TEXT);
    try {
      return await JournalService.countReprint(account, id);
    } catch (failure) {
      logError('countJournalReprint.error: ', failure);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

/** The order as the service has it now; its status goes to the journal. */
const fetchOrder = createStoreThunk(
  'journal/fetchOrder',
  async (id: number | string, { dispatch, rejectWithValue }) => {
    try {
      const order = await OrderService.get(id);
      await dispatch(recordJournalEntry({ id, status: journalStatusOf(order) }));
      return order;
    } catch (failure) {
      reportStoreFailure('fetchOrder', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

/**
 * Prints a sale of the journal: the order is fetched again and its job built as the sale
 * result view builds it. A reprint carries the reprint mark and is registered at the service;
 * the journal listener notes the print once the printer took it.
 */
export const printJournalSale = createStoreThunk(
  'journal/printJournalSale',
  async (
    { id, reprint }: { id: number | string; reprint: boolean },
    { getState, dispatch, rejectWithValue },
  ) => {
    const entry = getState().journal.entries.find((candidate) => candidate.id === id);
    let job;
    try {
      const order = await dispatch(fetchOrder(id)).unwrap();
      if (!isOrderRegistered(order)) return rejectWithValue(NOT_PAID_TEXT);
      job = await makeOrderPrintJob(order, entry?.module, reprint);
    } catch (failure) {
      return rejectWithValue(typeof failure === 'string' ? failure : getErrorText(failure));
    }
    try {
      await dispatch(printJob({ job })).unwrap();
    } catch (failure) {
      return rejectWithValue(typeof failure === 'string' ? failure : getErrorText(failure));
    }
    // The reprint stands even when its registration fails; the order store logs that.
    if (reprint) void dispatch(registerReprintOrder({ id }));
    return id;
  },
);

/** Asks the service whether the payment of a pending sale arrived. */
export const verifyJournalPayment = createStoreThunk(
  'journal/verifyJournalPayment',
  async (id: number | string, { dispatch, rejectWithValue }) => {
    try {
      return journalStatusOf(await dispatch(fetchOrder(id)).unwrap());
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

function upsert(state: JournalState, stored: JournalEntry) {
  const index = state.entries.findIndex((entry) => entry.id === stored.id);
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
      .addCase(recordJournalEntry.fulfilled, (state, { payload }) => upsert(state, payload))
      .addCase(countJournalReprint.fulfilled, (state, { payload }) => upsert(state, payload));
  },
});

export const { setJournalAccount } = journalSlice.actions;
export default journalSlice.reducer;

type WithJournal = Pick<RootState, 'journal'>;

export const selectJournal = (state: WithJournal) => state.journal;
export const selectJournalEntries = (state: WithJournal) => state.journal.entries;
export const selectJournalEntry = (id: number | string | null) => (state: WithJournal) =>
  state.journal.entries.find((entry) => entry.id === id) ?? null;
export const selectUnprintedSales = createSelector([selectJournalEntries], (entries) =>
  entries.filter(isUnprinted),
);

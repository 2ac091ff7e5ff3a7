import { createSlice } from '@reduxjs/toolkit';
import { createStoreThunk, reportStoreFailure } from '../../app/storeThunk';
import { getErrorText } from '../../core/api/errorText';
import { logError } from '../../core/log';
import { OfflineService, OfflineUnavailable } from './OfflineService';
import type { OfflineReserve } from './offlineTypes';
import { sendQueuedSales } from './offlineQueue';
import { ReserveLedger } from './ReserveLedger';
import { unsoldUnits } from './reserveRules';

export interface OfflineState {
  reserve: OfflineReserve | null;
  status: 'idle' | 'loading' | 'ready' | 'busy';
  /** The service answered that it has no offline reserves: the terminal sells online only. */
  unavailable: boolean;
  error: string | null;
  /** Offline sales the service has not registered yet. */
  toSend: number;
  /** Offline sales the service refused, kept for the operator. */
  refused: number;
  sending: boolean;
}

const initialState: OfflineState = {
  reserve: null,
  status: 'idle',
  unavailable: false,
  error: null,
  toSend: 0,
  refused: 0,
  sending: false,
};

export const NO_ACCOUNT_TEXT = 'Nenhum operador conectado para a venda offline!';
export const NOT_SAVED_TEXT =
  'A reserva não pôde ser gravada neste PDV e foi devolvida ao servidor. Tente novamente!';

/** The reserve this terminal holds for the logged-in account, read from the ledger. */
export const loadOfflineReserve = createStoreThunk(
  'offline/loadOfflineReserve',
  async (_: void, { getState, dispatch, rejectWithValue }) => {
    const account = getState().journal.account;
    if (!account) return rejectWithValue(NO_ACCOUNT_TEXT);
    try {
      return await ReserveLedger.current(account);
    } catch (failure) {
      reportStoreFailure('loadOfflineReserve', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

/**
 * Reserves the chosen items; the reserve is ready only once every code is in the ledger. When
 * the ledger cannot keep it, the codes go straight back so no stock stays locked for nothing.
 */
export const makeOfflineReserve = createStoreThunk(
  'offline/makeOfflineReserve',
  async (
    request: { eventId: number; body: Record<string, unknown> },
    { getState, dispatch, rejectWithValue },
  ) => {
    const account = getState().journal.account;
    if (!account) return rejectWithValue(NO_ACCOUNT_TEXT);
    let reserve: OfflineReserve;
    try {
      reserve = await OfflineService.reserve(request.eventId, request.body);
    } catch (failure) {
      if (failure instanceof OfflineUnavailable) dispatch(offlineUnavailable());
      reportStoreFailure('makeOfflineReserve', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
    try {
      return await ReserveLedger.record(account, reserve);
    } catch (failure) {
      logError('makeOfflineReserve.error: ', failure);
      await OfflineService.giveBack(
        reserve.id,
        reserve.units.map((u) => u.code),
      ).catch((giveBackFailure: unknown) =>
        logError('makeOfflineReserve.error: ', giveBackFailure),
      );
      return rejectWithValue(NOT_SAVED_TEXT);
    }
  },
);

/** Gives every unsold code back to online sale ("Devolver reserva", the register's closing). */
export const returnOfflineReserve = createStoreThunk(
  'offline/returnOfflineReserve',
  async (_: void, { getState, dispatch, rejectWithValue }) => {
    const account = getState().journal.account;
    const reserve = getState().offline.reserve;
    if (!account) return rejectWithValue(NO_ACCOUNT_TEXT);
    if (!reserve) return null;
    const codes = unsoldUnits(reserve).map((u) => u.code);
    try {
      if (codes.length > 0) await OfflineService.giveBack(reserve.id, codes);
      return await ReserveLedger.returned(account, reserve.id, codes);
    } catch (failure) {
      reportStoreFailure('returnOfflineReserve', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

/** Sends the queued offline sales, oldest first; the counts that are left. */
export const sendOfflineSales = createStoreThunk(
  'offline/sendOfflineSales',
  async (_: void, { getState, dispatch, rejectWithValue }) => {
    const account = getState().journal.account;
    if (!account) return rejectWithValue(NO_ACCOUNT_TEXT);
    try {
      return await sendQueuedSales(account);
    } catch (failure) {
      reportStoreFailure('sendOfflineSales', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
  { condition: (_: void, { getState }) => !getState().offline.sending },
);

export const OFFLINE_NOT_SETTLED_TEXT =
  'As vendas offline não puderam ser conferidas. Tente fechar o caixa novamente!';

/** "O caixa só fecha depois que as vendas offline forem enviadas ao servidor: faltam 2." */
export const closingWaitsText = (left: number): string =>
  `O caixa só fecha depois que as vendas offline forem enviadas ao servidor: ${left === 1 ? 'falta 1' : `faltam ${left}`}.`;

/**
 * Before the register closes: every offline sale sent, then the reserve's unsold codes given
 * back to online sale. Refuses, saying how many are left, while any sale is still to send.
 */
export const settleOfflineBeforeClosing = createStoreThunk(
  'offline/settleOfflineBeforeClosing',
  async (_: void, { getState, dispatch, rejectWithValue }) => {
    await dispatch(sendOfflineSales());
    const left = getState().offline.toSend;
    if (left > 0) return rejectWithValue(closingWaitsText(left));
    const reserve = getState().offline.reserve;
    if (reserve && unsoldUnits(reserve).length > 0) {
      const returned = await dispatch(returnOfflineReserve());
      if (returnOfflineReserve.rejected.match(returned))
        return rejectWithValue(
          `A reserva offline não pôde ser devolvida: ${returned.payload ?? ''}`,
        );
    }
    return null;
  },
);

const offlineSlice = createSlice({
  name: 'offline',
  initialState,
  reducers: {
    offlineUnavailable(state) {
      state.unavailable = true;
    },
    setOfflineReserve(state, action: { payload: OfflineReserve | null }) {
      state.reserve = action.payload;
    },
    offlineSaleQueued(state) {
      state.toSend += 1;
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(sendOfflineSales.pending, (state) => {
        state.sending = true;
      })
      .addCase(sendOfflineSales.fulfilled, (state, action) => {
        state.sending = false;
        state.toSend = action.payload.toSend;
        state.refused = action.payload.refused;
      })
      .addCase(sendOfflineSales.rejected, (state) => {
        state.sending = false;
      })
      .addCase(loadOfflineReserve.pending, (state) => {
        state.status = 'loading';
      })
      .addCase(loadOfflineReserve.fulfilled, (state, action) => {
        state.status = 'ready';
        state.reserve = action.payload;
        state.error = null;
      })
      .addCase(loadOfflineReserve.rejected, (state, action) => {
        state.status = 'ready';
        state.error = action.payload ?? null;
      });
    for (const thunk of [makeOfflineReserve, returnOfflineReserve]) {
      builder
        .addCase(thunk.pending, (state) => {
          state.status = 'busy';
          state.error = null;
        })
        .addCase(thunk.fulfilled, (state, action) => {
          state.status = 'ready';
          state.reserve = action.payload;
        })
        .addCase(thunk.rejected, (state, action) => {
          state.status = 'ready';
          state.error = action.payload ?? null;
        });
    }
  },
});

export const { offlineUnavailable, setOfflineReserve, offlineSaleQueued } = offlineSlice.actions;
export default offlineSlice.reducer;

type WithOffline = { offline: OfflineState };
export const selectOffline = (state: WithOffline) => state.offline;
export const selectOfflineReserve = (state: WithOffline) => state.offline.reserve;
export const selectOfflineToSend = (state: WithOffline) => state.offline.toSend;

/** The header's count: "1 venda offline a enviar", "3 vendas offline a enviar". */
export const toSendText = (count: number): string =>
  count === 1 ? '1 venda offline a enviar' : `${count} vendas offline a enviar`;

import { createSlice, isAnyOf, type PayloadAction } from '@reduxjs/toolkit';
import type { RootState } from '../app/store';
import { unsetEventActive } from '../catalog/event/eventSlice';
import { createStoreThunk, reportStoreFailure } from '../app/storeThunk';
import { getErrorText } from '../core/api/errorText';
import { selectCashierControlActive } from '../core/auth/authSlice';
import {
  OFFLINE_NOT_SETTLED_TEXT,
  settleOfflineBeforeClosing,
} from '../sales/offline/offlineSlice';
import { CashierService } from './CashierService';
import type { CashCount, CashierRecord } from './cashierTypes';

export interface CashierState {
  status: 'idle' | 'loading' | 'processing' | 'ready' | 'error';
  cashier: CashierRecord | null;
  /** The result of the last opening or closing, held until the screen commits it. */
  cashierTransaction: CashierRecord | null;
  error: string | null;
}

const initialState: CashierState = {
  status: 'idle',
  cashier: null,
  cashierTransaction: null,
  error: null,
};

const FALLBACK_ERROR = 'Erro ao atualizar o caixa';
export const NO_CASHIER_CONTROL = 'PDV não possui controle de caixa ativo!';
export const NO_CASHIER_TRANSACTION = 'Não há transação de caixa ativa!';

export const loadCashier = createStoreThunk(
  'cashier/loadCashier',
  async (_arg: void, { getState, dispatch, rejectWithValue }) => {
    // Without cashier control there is no register to ask the service for.
    if (!selectCashierControlActive(getState())) {
      return { status: 'unknown', valor: 0 } satisfies CashierRecord;
    }
    try {
      return await CashierService.get();
    } catch (failure) {
      reportStoreFailure('loadCashier', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

export const refreshCashier = createStoreThunk(
  'cashier/refreshCashier',
  async (_arg: void, { getState, dispatch, rejectWithValue }) => {
    if (!selectCashierControlActive(getState())) return rejectWithValue(NO_CASHIER_CONTROL);
    try {
      return await CashierService.get();
    } catch (failure) {
      reportStoreFailure('refreshCashier', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

export const addCashCashier = createStoreThunk(
  'cashier/addCashCashier',
  async (amount: number | null | undefined, { dispatch, rejectWithValue }) => {
    try {
      return await CashierService.addCash(amount);
    } catch (failure) {
      reportStoreFailure('addCashCashier', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

export const withdrawCashCashier = createStoreThunk(
  'cashier/withdrawCashCashier',
  async (amount: number | null | undefined, { dispatch, rejectWithValue }) => {
    try {
      return await CashierService.withdrawCash(amount);
    } catch (failure) {
      reportStoreFailure('withdrawCashCashier', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

// Opening and closing clear the active event whatever their outcome: the operator then
// chooses the event again under the register's new state.
export const openCashier = createStoreThunk(
  'cashier/openCashier',
  async (amount: number | null | undefined, { dispatch, rejectWithValue }) => {
    try {
      return await CashierService.open(amount);
    } catch (failure) {
      reportStoreFailure('openCashier', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    } finally {
      await dispatch(unsetEventActive());
    }
  },
);

export const closeCashier = createStoreThunk(
  'cashier/closeCashier',
  async (count: CashCount | undefined, { dispatch, rejectWithValue }) => {
    // The day's offline sales belong to this register: none may be left behind.
    const ready = await dispatch(settleOfflineBeforeClosing());
    if (settleOfflineBeforeClosing.rejected.match(ready))
      return rejectWithValue(ready.payload ?? OFFLINE_NOT_SETTLED_TEXT);
    try {
      return await CashierService.close(count);
    } catch (failure) {
      reportStoreFailure('closeCashier', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    } finally {
      await dispatch(unsetEventActive());
    }
  },
);

export const loadBalanceCashier = createStoreThunk(
  'cashier/loadBalanceCashier',
  async (_arg: void, { dispatch, rejectWithValue }) => {
    try {
      return await CashierService.getBalance();
    } catch (failure) {
      reportStoreFailure('loadBalanceCashier', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

/** Makes the held opening or closing the register's state. */
export const commitTransactionCashier = createStoreThunk(
  'cashier/commitTransactionCashier',
  async (_arg: void, { getState, rejectWithValue }) => {
    const transaction = getState().cashier.cashierTransaction;
    return transaction ?? rejectWithValue(NO_CASHIER_TRANSACTION);
  },
);

const takeRecord = (state: CashierState, { payload }: PayloadAction<CashierRecord>) => {
  state.cashier = payload;
  state.status = 'ready';
  state.error = null;
};

const holdTransaction = (state: CashierState, { payload }: PayloadAction<CashierRecord>) => {
  state.cashierTransaction = payload;
  state.status = 'ready';
  state.error = null;
};

const cashierSlice = createSlice({
  name: 'cashier',
  initialState,
  reducers: {},
  extraReducers: (builder) => {
    builder
      .addCase(commitTransactionCashier.fulfilled, (state, { payload }) => {
        state.cashier = payload;
        state.cashierTransaction = null;
        state.status = 'ready';
      })
      // The refresh changes nothing while it runs or when it is refused.
      .addCase(refreshCashier.fulfilled, takeRecord)
      .addMatcher(isAnyOf(loadCashier.pending, loadBalanceCashier.pending), (state) => {
        state.status = 'loading';
      })
      .addMatcher(
        isAnyOf(
          addCashCashier.pending,
          withdrawCashCashier.pending,
          openCashier.pending,
          closeCashier.pending,
        ),
        (state) => {
          state.status = 'processing';
        },
      )
      .addMatcher(
        isAnyOf(
          loadCashier.fulfilled,
          addCashCashier.fulfilled,
          withdrawCashCashier.fulfilled,
          loadBalanceCashier.fulfilled,
        ),
        takeRecord,
      )
      .addMatcher(isAnyOf(openCashier.fulfilled, closeCashier.fulfilled), holdTransaction)
      .addMatcher(
        isAnyOf(
          loadCashier.rejected,
          addCashCashier.rejected,
          withdrawCashCashier.rejected,
          openCashier.rejected,
          closeCashier.rejected,
          loadBalanceCashier.rejected,
        ),
        (state, { payload }) => {
          state.status = 'error';
          state.error = payload || FALLBACK_ERROR;
        },
      );
  },
});

export default cashierSlice.reducer;

type WithCashier = Pick<RootState, 'cashier'>;

export const selectCashierState = (state: WithCashier) => state.cashier;
export const selectCashierStatus = (state: WithCashier) => state.cashier.status;
export const selectCashierError = (state: WithCashier) => state.cashier.error;
export const selectCashierTransaction = (state: WithCashier) => state.cashier.cashierTransaction;
export const selectCashierRecord = (state: WithCashier) => state.cashier.cashier;
export const selectCashierOpen = (state: WithCashier) => state.cashier.cashier?.status === 'aberto';
/** The cash in the register while it is open, otherwise 0. */
export const selectCashierCash = (state: WithCashier) =>
  state.cashier.cashier?.status === 'aberto' ? state.cashier.cashier.valor : 0;

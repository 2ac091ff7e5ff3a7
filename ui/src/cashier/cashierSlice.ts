import { createSlice } from '@reduxjs/toolkit';
import type { RootState } from '../app/store';
import { getErrorText } from '../core/api/errorText';
import { selectCashierControlActive } from '../core/auth/authSlice';
import { createStoreThunk, reportStoreFailure } from '../catalog/storeThunk';
import { CashierService } from './CashierService';
import type { CashierRecord } from './cashierTypes';

export interface CashierState {
  status: 'idle' | 'loading' | 'processing' | 'ready' | 'error';
  cashier: CashierRecord | null;
  cashierTransaction: CashierRecord | null;
  error: string | null;
}

const initialState: CashierState = {
  status: 'idle',
  cashier: null,
  cashierTransaction: null,
  error: null,
};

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
    if (!selectCashierControlActive(getState())) {
      return rejectWithValue('PDV não possui controle de caixa ativo!');
    }
    try {
      return await CashierService.get();
    } catch (failure) {
      reportStoreFailure('refreshCashier', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

const cashierSlice = createSlice({
  name: 'cashier',
  initialState,
  reducers: {},
  extraReducers: (builder) => {
    builder
      .addCase(loadCashier.pending, (state) => {
        state.status = 'loading';
      })
      .addCase(loadCashier.fulfilled, (state, { payload }) => {
        state.cashier = payload;
        state.status = 'ready';
        state.error = null;
      })
      .addCase(loadCashier.rejected, (state, { payload }) => {
        state.status = 'error';
        state.error = payload || 'Erro ao atualizar o caixa';
      })
      // The refresh changes nothing while it runs or when it is refused.
      .addCase(refreshCashier.fulfilled, (state, { payload }) => {
        state.cashier = payload;
        state.status = 'ready';
        state.error = null;
      });
  },
});

export default cashierSlice.reducer;

type WithCashier = Pick<RootState, 'cashier'>;

export const selectCashierState = (state: WithCashier) => state.cashier;
export const selectCashierStatus = (state: WithCashier) => state.cashier.status;
export const selectCashierError = (state: WithCashier) => state.cashier.error;
export const selectCashierTransaction = (state: WithCashier) => state.cashier.cashierTransaction;
export const selectCashierOpen = (state: WithCashier) => state.cashier.cashier?.status === 'aberto';
export const selectCashierCash = (state: WithCashier) =>
  state.cashier.cashier?.status === 'aberto' ? state.cashier.cashier.valor : 0;

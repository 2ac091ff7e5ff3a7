import { createSlice } from '@reduxjs/toolkit';

export interface CashierState {
  status: 'idle' | 'loading' | 'processing' | 'ready' | 'error';
  cashier: Record<string, unknown> | null;
  cashierTransaction: Record<string, unknown> | null;
  error: string | null;
}

const initialState: CashierState = {
  status: 'idle',
  cashier: null,
  cashierTransaction: null,
  error: null,
};

const cashierSlice = createSlice({ name: 'cashier', initialState, reducers: {} });

export default cashierSlice.reducer;

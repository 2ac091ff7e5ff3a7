import { createSlice } from '@reduxjs/toolkit';

export interface OrderState {
  status: 'idle' | 'loading' | 'ready' | 'error';
  error: string | null;
}

const initialState: OrderState = { status: 'idle', error: null };

const orderSlice = createSlice({ name: 'order', initialState, reducers: {} });

export default orderSlice.reducer;

import { createSlice } from '@reduxjs/toolkit';

export interface CustomerState {
  status: 'idle' | 'loading' | 'ready' | 'error';
  activeCustomer: Record<string, unknown> | null;
  error: string | null;
}

const initialState: CustomerState = { status: 'idle', activeCustomer: null, error: null };

const customerSlice = createSlice({ name: 'customer', initialState, reducers: {} });

export default customerSlice.reducer;

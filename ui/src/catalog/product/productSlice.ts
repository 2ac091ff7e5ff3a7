import { createSlice } from '@reduxjs/toolkit';

export interface ProductState {
  status: 'idle' | 'loading' | 'ready' | 'error';
  products: Record<string, unknown>[];
  error: string | null;
}

const initialState: ProductState = { status: 'idle', products: [], error: null };

const productSlice = createSlice({ name: 'products', initialState, reducers: {} });

export default productSlice.reducer;

import { createSlice } from '@reduxjs/toolkit';
import { nanoid } from 'nanoid';

export interface CartCoupon {
  code: string | null;
  type: 'porcentagem' | 'valor' | null;
  value: number;
}

export interface CartState {
  pid: string;
  discount: number;
  coupon: CartCoupon;
  items: Record<string, unknown>[];
}

const initialState = (): CartState => ({
  pid: nanoid(),
  discount: 0,
  coupon: { code: null, type: null, value: 0 },
  items: [],
});

const cartSlice = createSlice({ name: 'cart', initialState, reducers: {} });

export default cartSlice.reducer;

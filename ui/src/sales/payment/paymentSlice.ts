import { createSlice } from '@reduxjs/toolkit';

export type PaymentStatus =
  'idle' | 'ready' | 'loading' | 'waitingReversal' | 'orderCancelError' | 'success' | 'finished';

export interface PaymentState {
  status: PaymentStatus;
  step: 'CheckoutScreen' | 'OrderRegisterPage' | null;
  amount_total: number;
  amount_paid: number;
  amount_remaining: number;
  sale: Record<string, unknown> | null;
  transactions: Record<string, unknown>[];
  order: Record<string, unknown> | null;
  error: string | { message: string; errors: { field: string; message: string }[] } | null;
  allowRetryRegisterOrder: boolean;
  requestCustomer: boolean;
}

const initialState: PaymentState = {
  status: 'idle',
  step: null,
  amount_total: 0,
  amount_paid: 0,
  amount_remaining: 0,
  sale: null,
  transactions: [],
  order: null,
  error: null,
  allowRetryRegisterOrder: false,
  requestCustomer: false,
};

const paymentSlice = createSlice({ name: 'payment', initialState, reducers: {} });

export default paymentSlice.reducer;

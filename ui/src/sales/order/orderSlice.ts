import { createSlice } from '@reduxjs/toolkit';
import type { RootState } from '../../app/store';
import { createStoreThunk, reportStoreFailure } from '../../app/storeThunk';
import { getErrorText } from '../../core/api/errorText';
import { OrderService } from './OrderService';

export interface OrderState {
  status: 'idle' | 'loading' | 'ready' | 'error';
  error: string | null;
}

const initialState: OrderState = { status: 'idle', error: null };

export interface ReprintRegistration {
  id: number | string;
  item?: unknown;
  reason?: unknown;
}

/** Tells the service that the order's items were printed again; completes with the order id. */
export const registerReprintOrder = createStoreThunk(
  'order/registerReprintOrder',
  async ({ id, item, reason }: ReprintRegistration, { dispatch, rejectWithValue }) => {
    try {
      await OrderService.registerReprint(id, { item, reason });
      return id;
    } catch (failure) {
      reportStoreFailure('registerReprintOrder', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

const orderSlice = createSlice({
  name: 'order',
  initialState,
  reducers: {},
  extraReducers: (builder) => {
    builder
      .addCase(registerReprintOrder.pending, (state) => {
        state.status = 'loading';
      })
      .addCase(registerReprintOrder.fulfilled, (state) => {
        state.status = 'ready';
        state.error = null;
      })
      .addCase(registerReprintOrder.rejected, (state, { payload }) => {
        state.status = 'error';
        state.error = payload ?? null;
      });
  },
});

export default orderSlice.reducer;

export const selectOrderState = (state: Pick<RootState, 'order'>) => state.order;

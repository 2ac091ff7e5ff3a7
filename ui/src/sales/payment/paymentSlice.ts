import { createAsyncThunk, createSelector, createSlice } from '@reduxjs/toolkit';
import { nanoid } from 'nanoid';
import type { AppDispatch, RootState } from '../../app/store';
import { createStoreThunk, reportStoreFailure } from '../../app/storeThunk';
import { getErrorText } from '../../core/api/errorText';
import { UNEXPECTED_ERROR_TEXT } from '../../core/api/classifyFailure';
import { addAmounts, amountIsGreater, percentOf } from '../../core/format/amounts';
import { clearCart, selectActiveCoupon, selectCartTotals } from '../cart/cartSlice';
import { OrderService } from '../order/OrderService';
import { buildOrderRequest, externalTransaction } from '../order/orderRequest';
import {
  CANCEL_REASON,
  ORDER_STATUS_CANCELLED,
  isOrderRegistered,
  type OrderRecord,
} from '../order/orderTypes';
import { isRefusal, isUnknownOutcome } from '../order/registrationOutcome';
import { recordJournalEntry } from '../journal/journalSlice';
import { orderMembersOf, registeringEntryOf } from '../journal/journalTypes';
import { offlineSaleQueued, setOfflineReserve } from '../offline/offlineSlice';
import { offlineReserveInUse, sellFromReserve } from '../offline/sellOffline';
import { registerTypedCustomer } from '../../catalog/customer/customerSlice';
import { isTypedCustomer } from '../../catalog/customer/typedCustomer';
import { registrationSummaryOf } from './registrationSummary';
import type {
  PaymentAmountTotal,
  PaymentErrorRecord,
  PaymentMethod,
  PaymentState,
  SaleRecord,
} from './paymentTypes';

export type {
  PaymentAmountTotal,
  PaymentError,
  PaymentErrorRecord,
  PaymentMethod,
  PaymentState,
  PaymentStatus,
  PaymentStep,
  SaleRecord,
} from './paymentTypes';

/** Most items one checkout may sell: the printer takes no more in one go. */
export const MAX_SALE_ITEMS = 50;
export { CANCEL_REASON };

const NO_EVENT_TO_REFRESH = 'Nenhum evento ativo para atualizar o status de pagamento da venda!';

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
  idempotencyKey: null,
  pendingRequest: null,
  unconfirmedSeen: false,
};

function limitMessage(module: string | null): string {
  return module === 'ticket'
    ? 'Limite de ingressos atingido!\n\nDevido as limitações da impressora da máquina, só é possível vender até 50 ingressos por vez.'
    : 'Limite de produtos atingido!\n\nDevido as limitações da impressora da máquina, só é possível vender até 50 unidades por vez.';
}

/** Starts a checkout from the cart: the sale record is a snapshot of it. */
export const setPaymentSale = createStoreThunk(
  'payment/setPaymentSale',
  async (_arg: void, { getState, rejectWithValue }) => {
    const state = getState();
    if (state.cart.items.length === 0) return rejectWithValue('Não há itens no carrinho!');
    const totals = selectCartTotals(state);
    if (totals.quantity_items > MAX_SALE_ITEMS) {
      return rejectWithValue(limitMessage(state.app.appMode?.id ?? null));
    }
    const event = state.event.activeEvent;
    if (!event) return rejectWithValue('Nenhum evento selecionado!');
    return {
      event,
      customer: null,
      items: state.cart.items,
      coupon: selectActiveCoupon(state),
      quantity_items: totals.quantity_items,
      amount_items: totals.amount_items,
      amount_discount: totals.amount_discount,
      amount_total: totals.amount_total,
    } satisfies SaleRecord;
  },
);

/** Records the whole amount, plus the card fee of the method, as paid outside the terminal. */
export const setPaymentAmountTotal = createStoreThunk(
  'payment/setPaymentAmountTotal',
  async ({ method, installments }: PaymentAmountTotal, { getState, rejectWithValue }) => {
    if (!method) return rejectWithValue('Método de pagamento não informado!');
    const { sale, amount_total } = getState().payment;
    if (!sale) return rejectWithValue('Não há venda em andamento!');
    // The card fee is charged on the items, before discount and service fee.
    const cardFee = method.fee > 0 ? percentOf(sale.amount_items, method.fee) : 0;
    const amount = addAmounts(amount_total, cardFee);
    return { amount, transaction: externalTransaction(amount, installments, method) };
  },
);

const createRegisterThunk = createAsyncThunk.withTypes<{
  state: RootState;
  dispatch: AppDispatch;
  rejectValue: PaymentErrorRecord;
}>();

/** One request of the checkout at a time: a second press while one runs does nothing. */
const noRequestInFlight = (_arg: void, { getState }: { getState: () => RootState }) =>
  getState().payment.pendingRequest === null;

/**
 * Builds the order request from the sale and the active buyer and creates the order, under the
 * sale attempt's idempotency key: a retry after a lost answer gets the first order back. The
 * attempt is journalled before the request leaves, so a kill while the answer is on its way
 * leaves what finds the order again; without that entry on disk no request leaves.
 */
export const registerOrder = createRegisterThunk(
  'payment/registerOrder',
  async (_arg: void, { getState, dispatch, rejectWithValue }) => {
    const state = getState();
    const { sale, transactions, idempotencyKey } = state.payment;
    let request;
    try {
      if (!sale || transactions.length === 0 || !idempotencyKey)
        throw new Error('Não há venda em andamento!');
      request = buildOrderRequest({
        event: sale.event,
        customer: state.customer.activeCustomer,
        transaction: transactions[0],
        coupon: sale.coupon,
        amount_discount: sale.amount_discount,
        items: sale.items,
        module: state.app.appMode?.id ?? null,
      });
    } catch (failure) {
      reportStoreFailure('registerOrder', failure, dispatch);
      const { message, errors } = getErrorText(failure, true);
      return rejectWithValue({ message, errors: errors ?? [], outcomeUnknown: false });
    }
    let summary = registrationSummaryOf(state, request, idempotencyKey, Date.now());
    // No connection and a reserve in hand: the sale is made from the reserve and sent later.
    const reserve = offlineReserveInUse(state, summary.time);
    if (reserve) {
      const sold = await sellFromReserve(state, reserve, request, summary);
      if (!sold.ok)
        return rejectWithValue({ message: sold.message, errors: [], outcomeUnknown: false });
      dispatch(setOfflineReserve(sold.reserve));
      dispatch(offlineSaleQueued());
      // The row the host wrote with the codes, read back so the print names it.
      await dispatch(recordJournalEntry({ key: summary.key }));
      return { ...sold.order, evento: { ...sale.event } } satisfies OrderRecord;
    }
    // A buyer typed offline, and the service answers again: registered before the order.
    const typed = state.customer.activeCustomer;
    if (typed && isTypedCustomer(typed)) {
      const registered = await dispatch(registerTypedCustomer(typed));
      if (registerTypedCustomer.rejected.match(registered)) {
        return rejectWithValue({
          message: registered.payload ?? UNEXPECTED_ERROR_TEXT,
          errors: [],
          outcomeUnknown: false,
        });
      }
      const { id, cpf_cnpj } = registered.payload;
      request = { ...request, cadastro: { id: id ?? null, cpf_cnpj } };
      summary = { ...summary, request };
    }
    const journalled = await dispatch(recordJournalEntry(registeringEntryOf(summary)));
    if (recordJournalEntry.rejected.match(journalled)) {
      return rejectWithValue({
        message: journalled.payload ?? UNEXPECTED_ERROR_TEXT,
        errors: [],
        outcomeUnknown: false,
      });
    }
    try {
      const order = await OrderService.register(request, idempotencyKey);
      // The entry is the order's before the result view prints it; a failed write is told by
      // the journal's banner and the sale in hand goes on.
      await dispatch(recordJournalEntry(orderMembersOf(order, idempotencyKey)));
      return { ...order, evento: { ...sale.event } } satisfies OrderRecord;
    } catch (failure) {
      reportStoreFailure('registerOrder', failure, dispatch);
      const { message, errors } = getErrorText(failure, true);
      if (isRefusal(failure)) {
        void dispatch(
          recordJournalEntry({
            key: idempotencyKey,
            status: 'refused',
            refusal: message,
            request: null,
          }),
        );
      }
      return rejectWithValue({
        message,
        errors: errors ?? [],
        outcomeUnknown: isUnknownOutcome(failure),
      });
    }
  },
  { condition: noRequestInFlight },
);

/** Fetches the checkout's order again, to see whether a pending payment arrived. */
export const refreshOrder = createStoreThunk(
  'payment/refreshOrder',
  async (_arg: void, { getState, dispatch, rejectWithValue }) => {
    const { order } = getState().payment;
    if (!order?.id) {
      return rejectWithValue('Nenhum pedido ativo para atualizar o status de pagamento da venda!');
    }
    if (!order.evento?.id) return rejectWithValue(NO_EVENT_TO_REFRESH);
    try {
      return await OrderService.get(order.id);
    } catch (failure) {
      reportStoreFailure('refreshOrder', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
  { condition: noRequestInFlight },
);

/** Cancels the checkout's order at the service: the buyer gave up. */
export const cancelOrder = createStoreThunk(
  'payment/cancelOrder',
  async (_arg: void, { getState, dispatch, rejectWithValue }) => {
    const { order } = getState().payment;
    if (!order?.evento?.id) return rejectWithValue(NO_EVENT_TO_REFRESH);
    if (!order.id) return rejectWithValue('Nenhum pedido ativo para cancelar a venda!');
    try {
      await OrderService.cancel(order.id, CANCEL_REASON);
      return order.id;
    } catch (failure) {
      reportStoreFailure('cancelOrder', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
  { condition: noRequestInFlight },
);

/** True when the answer is the one the checkout awaits; it is then awaited no more. */
function awaited(state: PaymentState, requestId: string): boolean {
  if (state.pendingRequest !== requestId) return false;
  state.pendingRequest = null;
  return true;
}

const paymentSlice = createSlice({
  name: 'payment',
  initialState,
  reducers: {
    /** Gives up a checkout whose registration failed; every payment was external. */
    setPaymentReversalStart: (state) => {
      if (state.status !== 'waitingReversal') {
        state.error = 'Não pagamento pendente de reversão!';
        return;
      }
      state.status = 'idle';
      state.step = 'CheckoutScreen';
      state.amount_paid = 0;
      state.amount_remaining = state.amount_total;
      state.transactions = [];
      state.order = null;
      state.error = null;
      state.allowRetryRegisterOrder = false;
      state.idempotencyKey = null;
    },
    setPaymentRequestCustomer: (state, { payload }: { payload: boolean }) => {
      state.requestCustomer = payload;
    },
    /** "Vender mesmo assim": the operator saw the unconfirmed sale of this cart and goes on. */
    setUnconfirmedSaleSeen: (state) => {
      state.unconfirmedSeen = true;
    },
    /**
     * An earlier attempt of this cart turned out registered and paid: the checkout ends on it,
     * as if its registration had just answered, and its result view prints it.
     */
    setRegisteredOrder: (state, { payload }: { payload: OrderRecord }) => {
      if (state.status !== 'ready' || !state.sale) return;
      state.status = 'finished';
      state.step = 'OrderRegisterPage';
      state.order = { ...payload, evento: { ...state.sale.event } };
      state.sale = null;
      state.error = null;
    },
    clearPayment: () => initialState,
  },
  extraReducers: (builder) => {
    builder
      .addCase(setPaymentSale.fulfilled, (_state, { payload }) => ({
        ...initialState,
        status: 'ready',
        step: 'CheckoutScreen',
        amount_total: payload.amount_total,
        amount_remaining: payload.amount_total,
        sale: payload,
      }))
      .addCase(setPaymentSale.rejected, (state, { payload }) => {
        state.error = payload ?? null;
      })
      .addCase(setPaymentAmountTotal.fulfilled, (state, { payload }) => {
        state.amount_paid = payload.amount;
        state.amount_remaining = 0;
        state.step = 'CheckoutScreen';
        state.error = null;
        state.transactions = [payload.transaction];
        // A new payment is a new sale attempt; retries of its registration keep this key.
        state.idempotencyKey = nanoid();
      })
      .addCase(setPaymentAmountTotal.rejected, (state, { payload }) => {
        state.error = payload ?? null;
      })
      .addCase(registerOrder.pending, (state, { meta }) => {
        state.pendingRequest = meta.requestId;
        state.step = 'OrderRegisterPage';
        state.order = null;
        state.allowRetryRegisterOrder = false;
        state.error = null;
      })
      .addCase(registerOrder.fulfilled, (state, { payload, meta }) => {
        if (!awaited(state, meta.requestId)) return;
        state.status = 'finished';
        state.order = payload;
        state.sale = null;
        state.allowRetryRegisterOrder = false;
      })
      .addCase(registerOrder.rejected, (state, { payload, meta }) => {
        if (!awaited(state, meta.requestId)) return;
        state.status = 'waitingReversal';
        state.error = payload ?? { message: UNEXPECTED_ERROR_TEXT, errors: [] };
        state.allowRetryRegisterOrder = true;
      })
      .addCase(refreshOrder.pending, (state, { meta }) => {
        state.pendingRequest = meta.requestId;
        state.status = 'loading';
      })
      .addCase(refreshOrder.fulfilled, (state, { payload, meta }) => {
        if (!awaited(state, meta.requestId)) return;
        state.status = 'ready';
        state.error = null;
        if (payload?.status?.id !== state.order?.status?.id) state.order = payload;
      })
      .addCase(refreshOrder.rejected, (state, { meta }) => {
        if (!awaited(state, meta.requestId)) return;
        state.status = 'ready';
      })
      .addCase(cancelOrder.pending, (state, { meta }) => {
        state.pendingRequest = meta.requestId;
        state.status = 'loading';
      })
      .addCase(cancelOrder.fulfilled, (state, { meta }) => {
        if (!awaited(state, meta.requestId)) return;
        state.status = 'success';
        state.error = null;
        if (state.order)
          state.order.status = { ...state.order.status, codigo: ORDER_STATUS_CANCELLED };
      })
      .addCase(cancelOrder.rejected, (state, { payload, meta }) => {
        if (!awaited(state, meta.requestId)) return;
        state.status = 'orderCancelError';
        state.error = payload ?? null;
      });
  },
});

export const {
  setPaymentReversalStart,
  setPaymentRequestCustomer,
  setUnconfirmedSaleSeen,
  setRegisteredOrder,
  clearPayment,
} = paymentSlice.actions;
export default paymentSlice.reducer;

/**
 * Ends the checkout. The cart is emptied when the sale went through: the status is "finished",
 * or the order kept is a registered one (a pending payment that arrived on a refresh leaves the
 * status "ready", and its sale is just as finished).
 */
export const clearCheckout = createStoreThunk(
  'payment/clearCheckout',
  async (_arg: void, { getState, dispatch }) => {
    const { status, order } = getState().payment;
    const sold = status === 'finished' || isOrderRegistered(order);
    dispatch(clearPayment());
    if (sold) dispatch(clearCart());
    return sold;
  },
);

type WithPayment = Pick<RootState, 'payment'>;

export const selectPayment = (state: WithPayment) => state.payment;
export const selectPaymentStatus = (state: WithPayment) => state.payment.status;
export const selectPaymentStep = (state: WithPayment) => state.payment.step;
export const selectPaymentSale = (state: WithPayment) => state.payment.sale;
export const selectPaymentOrder = (state: WithPayment) => state.payment.order;
export const selectPaymentError = (state: WithPayment) => state.payment.error;
export const selectRequestCustomer = (state: WithPayment) => state.payment.requestCustomer;
export const selectAllowRetryRegisterOrder = (state: WithPayment) =>
  state.payment.allowRetryRegisterOrder;
/** The checkout dialog is open whenever a checkout is in progress. */
export const selectCheckoutInProgress = (state: WithPayment) => state.payment.status !== 'idle';
/** A request runs, or a failure or cancellation awaits the operator: not dismissable. */
export const selectCheckoutBusy = (state: WithPayment) =>
  state.payment.pendingRequest !== null ||
  !['idle', 'ready', 'finished'].includes(state.payment.status);
/** A registration, refresh or cancellation is under way. */
export const selectCheckoutRequestInFlight = (state: WithPayment) =>
  state.payment.pendingRequest !== null;
/** Step, status and error together: what the checkout dialog shows. */
export const selectCheckoutView = createSelector(
  [
    (state: WithPayment) => state.payment.step,
    (state: WithPayment) => state.payment.status,
    (state: WithPayment) => state.payment.error,
  ],
  (step, status, error) => ({ step, status, error }),
);

/** One method per payment option of the operator; the event's card fee where it applies. */
export const selectPaymentMethods = createSelector(
  [
    (state: Pick<RootState, 'auth'>) => state.auth.user?.settings?.payment?.options,
    (state: Pick<RootState, 'event'>) => state.event.activeEvent?.taxacartao,
  ],
  (options, cardFee): PaymentMethod[] =>
    (options ?? []).map((option) => ({
      id: option.id,
      name: 'other',
      title: option.name,
      type: option.type,
      fee: cardFee && cardFee.metodoList?.includes(option.type) ? Number(cardFee.valor) || 0 : 0,
      page: 'CheckoutScreen',
    })),
);

/** True when the recorded payment covers the amount to pay (to the cent). */
export function paymentCoversTotal(state: PaymentState): boolean {
  return (
    !state.error &&
    state.sale !== null &&
    amountIsGreater(state.amount_total, 0) &&
    !amountIsGreater(state.amount_total, addAmounts(state.amount_paid, 0.01))
  );
}

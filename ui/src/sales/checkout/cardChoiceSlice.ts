import { createSelector, createSlice, type PayloadAction } from '@reduxjs/toolkit';
import type { RootState } from '../../app/store';
import { addAmounts, percentOf } from '../../core/format/amounts';
import { selectCartTotals } from '../cart/cartSlice';
import { clearPayment, setPaymentReversalStart, setPaymentSale } from '../payment/paymentSlice';
import type { PaymentMethod } from '../payment/paymentTypes';

/** The payment kinds charged on the card machine: the amount is confirmed before it is recorded. */
export const CARD_TYPES = ['creditcard', 'debitcard'];

export const isCardMethod = (method: PaymentMethod) => CARD_TYPES.includes(method.type);

export interface CardChoiceState {
  /** The card method chosen in this checkout, from the choice until the checkout ends. */
  method: PaymentMethod | null;
}

const initialState: CardChoiceState = { method: null };

const cardChoiceSlice = createSlice({
  name: 'cardChoice',
  initialState,
  reducers: {
    chooseCardMethod: (state, { payload }: PayloadAction<PaymentMethod>) => {
      state.method = payload;
    },
    dropCardChoice: () => initialState,
  },
  // A new checkout, an ended one, or one sent back to the method list forgets the card.
  extraReducers: (builder) => {
    builder
      .addCase(setPaymentSale.fulfilled, () => initialState)
      .addCase(clearPayment, () => initialState)
      .addCase(setPaymentReversalStart, () => initialState);
  },
});

export const { chooseCardMethod, dropCardChoice } = cardChoiceSlice.actions;
export default cardChoiceSlice.reducer;

export const selectCardChoice = (state: Pick<RootState, 'cardChoice'>) => state.cardChoice.method;

export interface CardCharge {
  method: PaymentMethod;
  /** The card fee: the method's percentage of the items amount, as the payment records it. */
  fee: number;
  /** The sale's total (service fee included) without the card fee. */
  saleTotal: number;
  /** What the card machine charges. */
  total: number;
}

/** The amount to charge on the card chosen in this checkout, or null when none is chosen. */
export const selectCardCharge = createSelector(
  [selectCardChoice, selectCartTotals],
  (method, totals): CardCharge | null => {
    if (!method) return null;
    const fee = method.fee > 0 ? percentOf(totals.amount_items, method.fee) : 0;
    return {
      method,
      fee,
      saleTotal: totals.amount_total,
      total: addAmounts(totals.amount_total, fee),
    };
  },
);

/** "cartão de crédito", "cartão de débito": the card named as the operator says it. */
export function cardKindText(method: PaymentMethod): string {
  return method.type === 'debitcard' ? 'cartão de débito' : 'cartão de crédito';
}

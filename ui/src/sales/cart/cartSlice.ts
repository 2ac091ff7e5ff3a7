import { createSelector, createSlice, type PayloadAction } from '@reduxjs/toolkit';
import { nanoid } from 'nanoid';
import type { RootState } from '../../app/store';
import { createStoreThunk, reportStoreFailure } from '../../app/storeThunk';
import { getErrorText } from '../../core/api/errorText';
import { toCents } from '../../core/format/amounts';
import { CouponService } from '../coupon/CouponService';
import {
  withProductIncrement,
  withProductUpdate,
  withTicketRemoval,
  withTicketUpdate,
} from './cartLines';
import { cartTotals, type SaleModuleId } from './cartTotals';
import type {
  CartCoupon,
  CartItem,
  CartState,
  ProductCartUpdate,
  TicketCartRemoval,
  TicketCartUpdate,
} from './cartTypes';
import type { Product } from '../../catalog/product/productTypes';

const NO_COUPON: CartCoupon = { code: null, type: null, value: 0 };

const initialState = (): CartState => ({
  pid: nanoid(),
  discount: 0,
  coupon: NO_COUPON,
  items: [],
});

const saleModuleOf = (state: RootState): SaleModuleId | null => state.app.appMode?.id ?? null;

export const updateTicketCart = createStoreThunk(
  'cart/updateTicketCart',
  async (update: TicketCartUpdate, { getState }) => withTicketUpdate(getState().cart.items, update),
);

export const removeTicketCart = createStoreThunk(
  'cart/removeTicketCart',
  async (removal: TicketCartRemoval, { getState }) =>
    withTicketRemoval(getState().cart.items, removal),
);

export const updateProductCart = createStoreThunk(
  'cart/updateProductCart',
  async (update: ProductCartUpdate, { getState }) =>
    withProductUpdate(getState().cart.items, update),
);

export const incrementProductCart = createStoreThunk(
  'cart/incrementProductCart',
  async ({ product }: { product: Product }, { getState }) =>
    withProductIncrement(getState().cart.items, product),
);

/** Looks the code up for the active event; the coupon replaces any manual discount. */
export const addCouponCart = createStoreThunk(
  'cart/addCouponCart',
  async ({ code }: { code: string }, { getState, dispatch, rejectWithValue }) => {
    const event = getState().event.activeEvent;
    if (!event) return rejectWithValue('Nenhum evento selecionado para obter o cupom!');
    if (!code) return rejectWithValue('Informe o código do cupom!');
    if (typeof code === 'string' && code.length < 3) {
      return rejectWithValue('O código do cupom deve ter ao menos 3 caracteres!');
    }
    let coupon;
    try {
      coupon = await CouponService.get(event.id, code);
    } catch (failure) {
      reportStoreFailure('addCouponCart', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
    const module = saleModuleOf(getState());
    if (module === 'ticket' && coupon?.escopo !== 'ingresso') {
      return rejectWithValue('Cupom inválido para ingressos.');
    }
    if (module === 'product' && coupon?.escopo !== 'produto') {
      return rejectWithValue('Cupom inválido para produtos.');
    }
    return {
      code: coupon.codigo,
      type: coupon.tipo === 'valor' ? 'valor' : 'porcentagem',
      value: Number(coupon.desconto),
    } satisfies CartCoupon;
  },
);

/** The manual discount in reais, read at cents: anything else, or below 0, is 0. */
export function readDiscount(amount: unknown): number {
  const value = typeof amount === 'number' ? amount : Number(String(amount ?? '').trim());
  return Number.isFinite(value) && value >= 0 ? toCents(value) : 0;
}

const renewLines = (state: CartState, items: CartItem[]) => {
  state.items = items;
  state.pid = nanoid();
};

const cartSlice = createSlice({
  name: 'cart',
  initialState,
  reducers: {
    updateDiscountCart: (state, { payload }: PayloadAction<number | string>) => {
      state.discount = readDiscount(payload);
      state.coupon = NO_COUPON;
    },
    removeCouponCart: (state) => {
      state.discount = 0;
      state.coupon = NO_COUPON;
    },
    removeItemsCart: (state) => renewLines(state, []),
    clearCart: (state) => {
      renewLines(state, []);
      state.discount = 0;
      state.coupon = NO_COUPON;
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(updateTicketCart.fulfilled, (state, { payload }) => renewLines(state, payload))
      .addCase(removeTicketCart.fulfilled, (state, { payload }) => renewLines(state, payload))
      .addCase(updateProductCart.fulfilled, (state, { payload }) => {
        state.items = payload;
      })
      .addCase(incrementProductCart.fulfilled, (state, { payload }) => {
        state.items = payload;
      })
      .addCase(addCouponCart.fulfilled, (state, { payload }) => {
        state.coupon = payload;
        state.discount = 0;
      });
  },
});

export const { updateDiscountCart, removeCouponCart, removeItemsCart, clearCart } =
  cartSlice.actions;
export default cartSlice.reducer;

type WithCart = Pick<RootState, 'cart' | 'app' | 'auth'>;

export const selectCart = (state: Pick<RootState, 'cart'>) => state.cart;
export const selectCartPid = (state: Pick<RootState, 'cart'>) => state.cart.pid;
export const selectCartItems = (state: Pick<RootState, 'cart'>) => state.cart.items;
export const selectCartDiscount = (state: Pick<RootState, 'cart'>) => state.cart.discount;
export const selectCartIsEmpty = (state: Pick<RootState, 'cart'>) => state.cart.items.length === 0;
/** The coupon when one is set, otherwise null. */
export const selectActiveCoupon = (state: Pick<RootState, 'cart'>): CartCoupon | null =>
  state.cart.coupon.code ? state.cart.coupon : null;

/** Item count, items amount, discount, service fee and total of the cart. */
export const selectCartTotals = createSelector(
  [
    (state: WithCart) => state.cart.items,
    (state: WithCart) => state.cart.coupon,
    (state: WithCart) => state.cart.discount,
    (state: WithCart) => state.app.appMode?.id ?? null,
    (state: WithCart) => state.auth.user?.fee,
  ],
  (items, coupon, discount, module, fee) => cartTotals({ items, coupon, discount }, module, fee),
);

export const selectCartQuantityItems = (state: WithCart) => selectCartTotals(state).quantity_items;
export const selectCartAmountItems = (state: WithCart) => selectCartTotals(state).amount_items;
export const selectCartAmountDiscount = (state: WithCart) =>
  selectCartTotals(state).amount_discount;
export const selectCartServiceFee = (state: WithCart) => selectCartTotals(state).amount_fee;
export const selectCartAmountTotal = (state: WithCart) => selectCartTotals(state).amount_total;

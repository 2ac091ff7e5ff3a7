import type { UserFee } from '../../core/session/sessionTypes';
import {
  amountIsGreater,
  percentOf,
  subtractAmounts,
  sumOfProducts,
  timesAmount,
  toCents,
  addAmounts,
} from '../../core/format/amounts';
import {
  isProductLine,
  isTicketLine,
  type CartCoupon,
  type CartItem,
  type CartState,
  type CartTotals,
} from './cartTypes';

export type SaleModuleId = 'ticket' | 'product';

// Every figure is computed in exact decimals and rounded half-up to cents where it is
// computed: the total is then the exact sum of the figures shown beside it.

export function quantityOfItems(items: readonly CartItem[], module: SaleModuleId | null): number {
  if (module === 'product') {
    return items.reduce(
      (sum, item) => (isProductLine(item) ? sum + Number(item.quantity) : sum),
      0,
    );
  }
  if (module === 'ticket') {
    return items.reduce(
      (sum, item) =>
        isTicketLine(item)
          ? item.tickets.reduce((lineSum, entry) => lineSum + Number(entry.quantity), sum)
          : sum,
      0,
    );
  }
  return 0;
}

export function amountOfItems(items: readonly CartItem[], module: SaleModuleId | null): number {
  if (module === 'product') {
    return sumOfProducts(
      items
        .filter(isProductLine)
        .map((line) => [Number(line.product.valor), Number(line.quantity)]),
    );
  }
  if (module === 'ticket') {
    return sumOfProducts(
      items
        .filter(isTicketLine)
        .flatMap((line) =>
          line.tickets.map((entry) => [Number(entry.type.valor), Number(entry.quantity)] as const),
        ),
    );
  }
  return 0;
}

/** A percentage coupon is not capped; a fixed coupon and a manual discount are capped at the items. */
export function discountAmount(
  amountItems: number,
  coupon: CartCoupon,
  manualDiscount: number,
): number {
  if (coupon.code) {
    if (coupon.type === 'porcentagem') {
      return amountIsGreater(amountItems, 0) ? percentOf(amountItems, Number(coupon.value)) : 0;
    }
    if (coupon.type === 'valor') {
      const value = toCents(Number(coupon.value) || 0);
      return amountIsGreater(value, amountItems) ? amountItems : value;
    }
  }
  const discount = toCents(Number(manualDiscount) || 0);
  return amountIsGreater(discount, amountItems) ? amountItems : discount;
}

export function serviceFee(
  fee: UserFee | null | undefined,
  amountItems: number,
  quantityItems: number,
): number {
  if (fee?.charge !== 'yes') return 0;
  const value = Number(fee.value ?? 0) || 0;
  if (fee.type === 'percentage') {
    return amountIsGreater(amountItems, 0) ? percentOf(amountItems, value) : 0;
  }
  if (fee.type === 'fixed') return timesAmount(quantityItems, value);
  return 0;
}

export function cartTotals(
  cart: Pick<CartState, 'items' | 'coupon' | 'discount'>,
  module: SaleModuleId | null,
  fee: UserFee | null | undefined,
): CartTotals {
  const quantity_items = quantityOfItems(cart.items, module);
  const amount_items = amountOfItems(cart.items, module);
  const amount_discount = discountAmount(amount_items, cart.coupon, cart.discount);
  const amount_fee = serviceFee(fee, amount_items, quantity_items);
  return {
    quantity_items,
    amount_items,
    amount_discount,
    amount_fee,
    amount_total: addAmounts(subtractAmounts(amount_items, amount_discount), amount_fee),
  };
}

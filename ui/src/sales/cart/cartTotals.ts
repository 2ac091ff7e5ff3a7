import type { UserFee } from '../../core/session/sessionTypes';
import { amountIsGreater } from '../../core/format/amounts';
import {
  isProductLine,
  isTicketLine,
  type CartCoupon,
  type CartItem,
  type CartState,
  type CartTotals,
} from './cartTypes';

export type SaleModuleId = 'ticket' | 'product';

// Sums and products are plain number arithmetic and nothing is rounded; only comparisons of
// two amounts are exact decimals.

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
    return items.reduce(
      (sum, item) =>
        isProductLine(item) ? sum + Number(item.product.valor) * Number(item.quantity) : sum,
      0,
    );
  }
  if (module === 'ticket') {
    return items.reduce(
      (sum, item) =>
        isTicketLine(item)
          ? item.tickets.reduce(
              (lineSum, entry) => lineSum + Number(entry.quantity) * Number(entry.type.valor),
              sum,
            )
          : sum,
      0,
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
      return amountIsGreater(amountItems, 0) ? (amountItems * Number(coupon.value)) / 100 : 0;
    }
    if (coupon.type === 'valor') {
      const value = Number(coupon.value);
      return amountIsGreater(value, amountItems) ? amountItems : value;
    }
  }
  const discount = Number(manualDiscount) || 0;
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
    return amountIsGreater(amountItems, 0) ? (amountItems * value) / 100 : 0;
  }
  if (fee.type === 'fixed') return quantityItems * value;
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
    amount_total: amount_items - amount_discount + amount_fee,
  };
}

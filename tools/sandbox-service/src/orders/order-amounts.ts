import { round2 } from '../http/context.ts';
import type { Account } from '../state/types.ts';
import type { OrderPlan } from './order-plan.ts';

export interface OrderAmounts {
  itemCount: number;
  items: number;
  discount: number;
  serviceFee: number;
  cardFee: number;
  total: number;
}

const feeValue = (text: string | undefined): number => {
  const n = Number(text ?? 0);
  return Number.isFinite(n) ? n : 0;
};

/**
 * Items, discount, the account's service fee and the event's card fee, each rounded half-up to
 * cents like the terminal does. A fixed coupon and a manual discount never exceed the items; a
 * percentage coupon is not capped.
 */
export function computeAmounts(plan: OrderPlan, account: Account): OrderAmounts {
  const itemCount =
    plan.tickets.reduce((n, l) => n + l.quantity, 0) +
    plan.products.reduce((n, l) => n + l.quantity, 0);
  const items =
    plan.tickets.reduce((sum, l) => sum + l.type.valor * l.quantity, 0) +
    plan.products.reduce((sum, l) => sum + l.product.valor * l.quantity, 0);

  let discount = Math.max(0, Math.min(plan.manualDiscount, items));
  if (plan.coupon?.tipo === 'valor') discount = Math.max(0, Math.min(plan.coupon.desconto, items));
  else if (plan.coupon) discount = Math.max(0, (items * plan.coupon.desconto) / 100);

  const fee = account.user.fee;
  let serviceFee = 0;
  if (fee.charge === 'yes' && fee.type === 'percentage' && items > 0)
    serviceFee = (items * feeValue(fee.value)) / 100;
  else if (fee.charge === 'yes' && fee.type === 'fixed')
    serviceFee = itemCount * feeValue(fee.value);

  const card = plan.event.taxacartao;
  const cardFee =
    card && card.metodoList.includes(plan.option.type) ? (items * feeValue(card.valor)) / 100 : 0;

  const figures = {
    items: round2(items),
    discount: round2(discount),
    serviceFee: round2(serviceFee),
    cardFee: round2(cardFee),
  };
  return {
    itemCount,
    ...figures,
    total: round2(figures.items - figures.discount + figures.serviceFee + figures.cardFee),
  };
}

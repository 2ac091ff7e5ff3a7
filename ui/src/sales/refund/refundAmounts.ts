import { addAmounts, subtractAmounts, toCents } from '../../core/format/amounts';
import type { RefundableItem } from './refundTypes';

export interface RefundEstimate {
  items: { code: string; name: string; amount: number }[];
  amount: number;
}

/**
 * What refunding `chosen` gives back, by the rule the service follows: each item its share of
 * the order's total (fees and discount spread by price), and when the last items still valid
 * go, whatever is left of the total, so an order's refunds add up to it to the cent.
 */
export function estimateRefund(
  total: number,
  all: readonly RefundableItem[],
  left: readonly RefundableItem[],
  chosen: ReadonlySet<string>,
  alreadyRefunded: number,
): RefundEstimate {
  const priced = addAmounts(...all.map((item) => item.price));
  const share = (item: RefundableItem) =>
    toCents(priced > 0 ? (total * item.price) / priced : total / Math.max(all.length, 1));
  const items = left
    .filter((item) => chosen.has(item.code))
    .map((item) => ({ code: item.code, name: item.name, amount: share(item) }));
  const last = items.at(-1);
  if (last && items.length === left.length) {
    const others = addAmounts(...items.slice(0, -1).map((item) => item.amount));
    last.amount = subtractAmounts(total, alreadyRefunded, others);
  }
  return { items, amount: addAmounts(...items.map((item) => item.amount)) };
}

import Decimal from 'decimal.js';

// Amounts stay plain numbers in the stores; comparisons and the sums shown in the discount
// and cash dialogs use exact decimals so 0.1 + 0.2 equals 0.3.
const Amount = Decimal.clone({ precision: 20, rounding: Decimal.ROUND_HALF_UP });

type AmountLike = number | string;

/** -1, 0 or 1 as a is below, equal to or above b. */
export function compareAmounts(a: AmountLike, b: AmountLike): -1 | 0 | 1 {
  return new Amount(a).comparedTo(b) as -1 | 0 | 1;
}

export const amountsEqual = (a: AmountLike, b: AmountLike) => compareAmounts(a, b) === 0;
export const amountIsGreater = (a: AmountLike, b: AmountLike) => compareAmounts(a, b) > 0;
export const amountIsLess = (a: AmountLike, b: AmountLike) => compareAmounts(a, b) < 0;

export function addAmounts(...amounts: AmountLike[]): number {
  return amounts.reduce<Decimal>((sum, amount) => sum.plus(amount), new Amount(0)).toNumber();
}

export function subtractAmounts(from: AmountLike, ...amounts: AmountLike[]): number {
  return amounts.reduce<Decimal>((rest, amount) => rest.minus(amount), new Amount(from)).toNumber();
}

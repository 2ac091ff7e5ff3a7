import Decimal from 'decimal.js';

// Amounts are plain numbers of reais in the stores and requests, but every figure the sale
// computes is worked out in exact decimals and rounded half-up to cents where it is computed,
// so what a screen shows, what a dialog compares and what the service receives are the same
// two-decimal figure (three items at 2,20 are 6,60, not 6.6000000000000005).
const Amount = Decimal.clone({ precision: 20, rounding: Decimal.ROUND_HALF_UP });

type AmountLike = number | string | Decimal;

/** -1, 0 or 1 as a is below, equal to or above b. */
export function compareAmounts(a: AmountLike, b: AmountLike): -1 | 0 | 1 {
  return new Amount(a).comparedTo(b) as -1 | 0 | 1;
}

export const amountsEqual = (a: AmountLike, b: AmountLike) => compareAmounts(a, b) === 0;
export const amountIsGreater = (a: AmountLike, b: AmountLike) => compareAmounts(a, b) > 0;
export const amountIsLess = (a: AmountLike, b: AmountLike) => compareAmounts(a, b) < 0;

/** The amount rounded half-up to cents, as a number of reais. */
export function toCents(amount: AmountLike): number {
  return new Amount(amount).toDecimalPlaces(2, Decimal.ROUND_HALF_UP).toNumber();
}

export function addAmounts(...amounts: AmountLike[]): number {
  return amounts.reduce<Decimal>((sum, amount) => sum.plus(amount), new Amount(0)).toNumber();
}

export function subtractAmounts(from: AmountLike, ...amounts: AmountLike[]): number {
  return amounts.reduce<Decimal>((rest, amount) => rest.minus(amount), new Amount(from)).toNumber();
}

/** Σ price × quantity in exact decimals, rounded to cents. */
export function sumOfProducts(lines: readonly (readonly [AmountLike, AmountLike])[]): number {
  return toCents(
    lines.reduce<Decimal>(
      (sum, [price, quantity]) => sum.plus(new Amount(price).times(quantity)),
      new Amount(0),
    ),
  );
}

/** `percent` % of `amount`, rounded to cents. */
export function percentOf(amount: AmountLike, percent: AmountLike): number {
  return toCents(new Amount(amount).times(percent).dividedBy(100));
}

/** `count` × `amount`, rounded to cents. */
export function timesAmount(count: AmountLike, amount: AmountLike): number {
  return toCents(new Amount(amount).times(count));
}

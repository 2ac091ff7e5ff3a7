import Big from 'big.js';

// Amounts are plain numbers of reais in the stores and requests, but every figure the sale
// computes is worked out in exact decimals and rounded half-up to cents where it is computed,
// so what a screen shows, what a dialog compares and what the service receives are the same
// two-decimal figure (three items at 2,20 are 6,60, not 6.6000000000000005).
// big.js adds, subtracts and multiplies exactly; the one division (by 100) is exact too.

type AmountLike = number | string | Big;

/**
 * NaN and ±Infinity are not amounts: they make every figure NaN and every comparison false (a
 * NaN read from a record stays visible as NaN instead of becoming a price). Any other text that
 * is not a number throws, as it always has.
 */
class NotAnAmount extends Error {}

const NOT_FINITE_TEXT = /^[+-]?(NaN|Infinity)$/;

function amount(value: AmountLike): Big {
  if (value instanceof Big) return value;
  if (typeof value === 'number' ? !Number.isFinite(value) : NOT_FINITE_TEXT.test(value)) {
    throw new NotAnAmount();
  }
  return new Big(value);
}

/** Runs an amount computation; a figure that is not an amount gives NaN instead of throwing. */
function figure(compute: () => number): number {
  try {
    return compute();
  } catch (failure) {
    if (failure instanceof NotAnAmount) return NaN;
    throw failure;
  }
}

/** -1, 0 or 1 as a is below, equal to or above b; NaN when either is not an amount. */
export function compareAmounts(a: AmountLike, b: AmountLike): -1 | 0 | 1 {
  return figure(() => amount(a).cmp(amount(b))) as -1 | 0 | 1;
}

export const amountsEqual = (a: AmountLike, b: AmountLike) => compareAmounts(a, b) === 0;
export const amountIsGreater = (a: AmountLike, b: AmountLike) => compareAmounts(a, b) > 0;
export const amountIsLess = (a: AmountLike, b: AmountLike) => compareAmounts(a, b) < 0;

function cents(value: Big): number {
  return value.round(2, Big.roundHalfUp).toNumber();
}

/** The amount rounded half-up to cents, as a number of reais. */
export function toCents(value: AmountLike): number {
  return figure(() => cents(amount(value)));
}

export function addAmounts(...amounts: AmountLike[]): number {
  return figure(() =>
    amounts.reduce<Big>((sum, value) => sum.plus(amount(value)), new Big(0)).toNumber(),
  );
}

export function subtractAmounts(from: AmountLike, ...amounts: AmountLike[]): number {
  return figure(() =>
    amounts.reduce<Big>((rest, value) => rest.minus(amount(value)), amount(from)).toNumber(),
  );
}

/** Σ price × quantity in exact decimals, rounded to cents. */
export function sumOfProducts(lines: readonly (readonly [AmountLike, AmountLike])[]): number {
  return figure(() =>
    cents(
      lines.reduce<Big>(
        (sum, [price, quantity]) => sum.plus(amount(price).times(amount(quantity))),
        new Big(0),
      ),
    ),
  );
}

/** `percent` % of `amount`, rounded to cents. */
export function percentOf(value: AmountLike, percent: AmountLike): number {
  return figure(() => cents(amount(value).times(amount(percent)).div(100)));
}

/** `count` × `amount`, rounded to cents. */
export function timesAmount(count: AmountLike, value: AmountLike): number {
  return figure(() => cents(amount(value).times(amount(count))));
}

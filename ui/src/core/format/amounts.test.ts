// The amounts used to be worked out with decimal.js (precision 20, half-up); big.js must give the
// same figures. The former implementation is kept here as the reference.
import Decimal from 'decimal.js';
import { describe, expect, it } from 'vitest';
import {
  addAmounts,
  compareAmounts,
  percentOf,
  subtractAmounts,
  sumOfProducts,
  timesAmount,
  toCents,
} from './amounts';

const Reference = Decimal.clone({ precision: 20, rounding: Decimal.ROUND_HALF_UP });
const reference = {
  compare: (a: number, b: number) => new Reference(a).comparedTo(b),
  toCents: (a: number) => new Reference(a).toDecimalPlaces(2, Decimal.ROUND_HALF_UP).toNumber(),
  add: (...xs: number[]) => xs.reduce((s, x) => s.plus(x), new Reference(0)).toNumber(),
  subtract: (from: number, ...xs: number[]) =>
    xs.reduce((r, x) => r.minus(x), new Reference(from)).toNumber(),
  sumOfProducts: (lines: [number, number][]) =>
    lines
      .reduce((s, [p, q]) => s.plus(new Reference(p).times(q)), new Reference(0))
      .toDecimalPlaces(2, Decimal.ROUND_HALF_UP)
      .toNumber(),
  percentOf: (a: number, p: number) =>
    new Reference(a).times(p).dividedBy(100).toDecimalPlaces(2, Decimal.ROUND_HALF_UP).toNumber(),
  times: (n: number, a: number) =>
    new Reference(a).times(n).toDecimalPlaces(2, Decimal.ROUND_HALF_UP).toNumber(),
};

/** A seeded generator, so a failing case can be found again. */
function generator(seed: number) {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2 ** 31;
    return state / 2 ** 31;
  };
}

// Amounts as records carry them: cents, half-cents (the rounding edges), a few long fractions
// from earlier float sums, negatives (discounts, change) and large totals.
function amountFrom(random: () => number): number {
  const kind = Math.floor(random() * 6);
  const whole = Math.floor(random() * (kind === 5 ? 10_000_000 : 1000));
  const cents = Math.floor(random() * 100);
  switch (kind) {
    case 0:
      return whole + cents / 100;
    case 1:
      return Number(`${whole}.${String(cents).padStart(2, '0')}5`);
    case 2:
      return Number(`${whole}.${String(cents).padStart(2, '0')}49999999`);
    case 3:
      return (whole + cents / 100) * 0.1 + 0.2;
    case 4:
      return -(whole + cents / 100);
    default:
      return whole / 100;
  }
}

const EDGES = [0, 0.005, 0.015, 1.005, 2.675, 999.995, -0.005, -1.005, 0.1, 0.2, 0.3, 1e-7, 1e21];

describe('amounts against the former decimal.js results', () => {
  it('agree on 100,000 generated cases and the rounding edges', () => {
    const random = generator(40);
    const pairs: [number, number][] = EDGES.flatMap((a) =>
      EDGES.map((b) => [a, b] as [number, number]),
    );
    while (pairs.length < 100_000) pairs.push([amountFrom(random), amountFrom(random)]);
    const quantity = (b: number) => Math.abs(Math.round(b)) % 1000;
    const percent = (b: number) => Math.abs(b) % 100;
    const mismatches = pairs.filter(
      ([a, b]) =>
        compareAmounts(a, b) !== reference.compare(a, b) ||
        toCents(a) !== reference.toCents(a) ||
        addAmounts(a, b, 0.01) !== reference.add(a, b, 0.01) ||
        subtractAmounts(a, b, 0.01) !== reference.subtract(a, b, 0.01) ||
        timesAmount(quantity(b), a) !== reference.times(quantity(b), a) ||
        percentOf(a, percent(b)) !== reference.percentOf(a, percent(b)) ||
        sumOfProducts([
          [a, quantity(b)],
          [b, 3],
        ]) !==
          reference.sumOfProducts([
            [a, quantity(b)],
            [b, 3],
          ]),
    );
    expect(mismatches.slice(0, 5)).toEqual([]);
  });

  it.each([
    ['1.005', 1.01],
    ['2.675', 2.68],
    ['-2.675', -2.68],
    ['0.004999999999', 0],
    ['999.995', 1000],
  ])('rounds %s half-up (away from zero) to %s', (text, cents) => {
    expect(toCents(text)).toBe(cents);
    expect(toCents(Number(text))).toBe(cents);
  });
});

describe('values that are not amounts', () => {
  it.each([NaN, Infinity, -Infinity, 'NaN', 'Infinity'])(
    '%s gives NaN figures and false comparisons',
    (value) => {
      expect(toCents(value)).toBeNaN();
      expect(addAmounts(1, value)).toBeNaN();
      expect(subtractAmounts(value, 1)).toBeNaN();
      expect(percentOf(value, 10)).toBeNaN();
      expect(timesAmount(2, value)).toBeNaN();
      expect(sumOfProducts([[value, 1]])).toBeNaN();
      expect(compareAmounts(value, 1)).toBeNaN();
    },
  );

  it('refuses a text that is no number, as before', () => {
    expect(() => toCents('abc')).toThrow();
  });
});

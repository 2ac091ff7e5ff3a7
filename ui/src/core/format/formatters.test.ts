import { numericFormatter, patternFormatter } from 'react-number-format';
import { describe, expect, it } from 'vitest';
import { addAmounts, amountsEqual, compareAmounts, subtractAmounts } from './amounts';
import { formatMoney } from './formatMoney';
import { maskDocument } from './maskDocument';

describe('formatMoney', () => {
  it.each<[unknown, string]>([
    [0, 'R$ 0,00'],
    [12.5, 'R$ 12,50'],
    [100, 'R$ 100,00'],
    [1234.5, 'R$ 1.234,50'],
    [123456, 'R$ 123.456,00'],
    [1000000, 'R$ 1.000.000,00'],
    [1234567.891, 'R$ 1.234.567,89'],
    [-1234.5, 'R$ -1.234,50'],
    [-0.001, 'R$ -0,00'],
    [999.995, 'R$ 1.000,00'],
    [1.005, 'R$ 1,00'],
    ['abc', 'R$ 0,00'],
    [undefined, 'R$ 0,00'],
    [null, 'R$ 0,00'],
    ['12.5', 'R$ 12,50'],
    [999999999.99, 'R$ 999.999.999,99'],
    [NaN, 'R$ 0,00'],
    [Infinity, 'R$ 0,00'],
  ])('%j reads %s', (value, text) => {
    expect(formatMoney(value)).toBe(text);
  });
});

describe('maskDocument', () => {
  it.each<[string | null | undefined, string]>([
    ['12345678909', '123.456.789-09'],
    ['12345678000195', '12.345.678/0001-95'],
    ['123.456.789-09', '123.456.789-09'],
    ['12.345.678/0001-95', '12.345.678/0001-95'],
    ['1234567890', '1234567890'],
    ['12-34', '12-34'],
    ['', ''],
    [null, ''],
    [undefined, ''],
  ])('%j reads %j', (value, text) => {
    expect(maskDocument(value)).toBe(text);
  });
});

describe('amount arithmetic', () => {
  it('compares and sums exactly where doubles drift', () => {
    expect(0.1 + 0.2 === 0.3).toBe(false);
    expect(amountsEqual(addAmounts(0.1, 0.2), 0.3)).toBe(true);
    expect(subtractAmounts(100, 33.33, 33.33, 33.34)).toBe(0);
    expect(compareAmounts(10.005, '10.004')).toBe(1);
  });
});

// The first script formats without react-number-format (which the inputs still use): the same
// texts as its formatters gave, on amounts of every size and documents of both kinds.
describe('the same texts as react-number-format gave', () => {
  it('for amounts and documents', () => {
    const former = (value: number) => {
      const fixed = Math.abs(value).toFixed(2);
      const grouped = numericFormatter(fixed, {
        thousandSeparator: '.',
        decimalSeparator: ',',
        decimalScale: 2,
        fixedDecimalScale: true,
      });
      return `R$ ${value < 0 ? '-' : ''}${grouped}`;
    };
    const amounts = Array.from(
      { length: 5000 },
      (_, i) => ((((i * 7919) % 100003) * 10 ** (i % 9)) / 100) * (i % 2 ? -1 : 1),
    );
    expect(amounts.filter((amount) => formatMoney(amount) !== former(amount))).toEqual([]);
    const documents = Array.from({ length: 500 }, (_, i) =>
      String(i * 982451653).padStart(14, '7'),
    );
    for (const digits of documents) {
      expect(maskDocument(digits)).toBe(patternFormatter(digits, { format: '##.###.###/####-##' }));
      expect(maskDocument(digits.slice(3))).toBe(
        patternFormatter(digits.slice(3), { format: '###.###.###-##' }),
      );
    }
  });
});

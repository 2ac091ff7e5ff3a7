import { describe, expect, it } from 'vitest';
import type { JournalEntry } from '../journal/journalTypes';
import { doubleChargesOf, doubleChargeText } from './doubleCharge';

const MIN = 60_000;
const sale = (
  key: string,
  minute: number,
  overrides: Partial<JournalEntry> = {},
): JournalEntry => ({
  key,
  id: key,
  numero: key,
  time: minute * MIN,
  total: 60,
  status: 'paid',
  saleKey: 'cart-a',
  ...overrides,
});

describe('a payment charged twice', () => {
  it.each([
    ['the same cart paid twice in 9 min', [sale('1', 0), sale('2', 9)], [['1', '2']]],
    ['11 min apart', [sale('1', 0), sale('2', 11)], []],
    ['another cart', [sale('1', 0), sale('2', 1, { saleKey: 'cart-b' })], []],
    ['one of them pending', [sale('1', 0), sale('2', 1, { status: 'pending' })], []],
    [
      'one of them refunded whole',
      [sale('1', 0), sale('2', 1, { status: 'cancelled', refunds: [] }), sale('3', 2)],
      [['1', '3']],
    ],
    [
      'three in a row: each with the one before',
      [sale('1', 0), sale('2', 5), sale('3', 12)],
      [
        ['1', '2'],
        ['2', '3'],
      ],
    ],
  ])('%s', (_what, entries, pairs) => {
    expect(doubleChargesOf(entries).map(({ first, second }) => [first.key, second.key])).toEqual(
      pairs,
    );
  });

  it('names both orders, the amount and how far apart', () => {
    expect(doubleChargeText({ first: sale('100001', 0), second: sale('100002', 3) })).toBe(
      'Possível cobrança em dobro: pedidos 100001 e 100002, R$ 60,00 cada, com 3 min de diferença.',
    );
  });
});

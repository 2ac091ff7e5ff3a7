import { describe, expect, it } from 'vitest';
import type { OfflineReserve, ReserveUnit, UnitState } from './offlineTypes';
import { leftInReserve, productsWithinReserve } from './useOfflineReserveInUse';
import {
  codesFor,
  isReserveUsable,
  leftText,
  reserveBalances,
  reserveRequestBody,
} from './reserveRules';

const unit = (
  code: string,
  itemKey: string,
  name: string,
  state: UnitState = 'reserved',
): ReserveUnit => ({
  code,
  itemKey,
  name,
  value: 10,
  state,
  record: {},
});

const RESERVE: OfflineReserve = {
  id: 1,
  eventId: 101,
  event: 'Festival',
  module: 'ticket',
  validUntil: 2_000,
  units: [
    unit('A1', 'ticket:1|0|1', 'Pista - Inteira', 'sold'),
    unit('A2', 'ticket:1|0|1', 'Pista - Inteira'),
    unit('A3', 'ticket:1|0|1', 'Pista - Inteira'),
    unit('B1', 'ticket:1|0|2', 'Pista - Meia'),
    unit('B2', 'ticket:1|0|2', 'Pista - Meia', 'returned'),
  ],
};

describe('reserve rules', () => {
  it.each([
    [
      'the first unsold of each item',
      [
        ['ticket:1|0|1', 2],
        ['ticket:1|0|2', 1],
      ],
      ['A2', 'A3', 'B1'],
    ],
    ['never a sold code', [['ticket:1|0|1', 1]], ['A2']],
    ['never a returned one: more than is left', [['ticket:1|0|2', 2]], null],
    ['nothing of an item not reserved', [['product:9', 1]], null],
  ] as const)('a sale takes %s', (_name, quantities, codes) => {
    const taken = codesFor(RESERVE, new Map(quantities));
    expect(taken?.map((u) => u.code) ?? null).toEqual(codes);
  });

  it('counts what was reserved and what is left, returned units aside', () => {
    expect(reserveBalances(RESERVE)).toEqual([
      { itemKey: 'ticket:1|0|1', name: 'Pista - Inteira', reserved: 3, left: 2 },
      { itemKey: 'ticket:1|0|2', name: 'Pista - Meia', reserved: 1, left: 1 },
    ]);
    expect(leftText(RESERVE)).toBe('2 Pista - Inteira, 1 Pista - Meia');
  });

  it.each([
    [1_999, RESERVE, true],
    [2_000, RESERVE, false],
    [1_000, { ...RESERVE, units: [unit('A1', 'k', 'x', 'sold')] }, false],
    [1_000, null, false],
  ])('at %i a reserve is usable: %#', (now, reserve, usable) =>
    expect(isReserveUsable(reserve, now)).toBe(usable),
  );

  it('asks the service for the chosen items with the lines of an order request', () => {
    const items = [
      { itemKey: 'a', name: 'A', value: 1, sectorId: 1011, session: 'h1', typeId: 3 },
      { itemKey: 'b', name: 'B', value: 1, sectorId: 1011, session: null, typeId: 4 },
      { itemKey: 'c', name: 'C', value: 1, sectorId: 1012, session: null, typeId: 5 },
    ];
    expect(reserveRequestBody(items, { a: 2, b: 1, c: 0 })).toEqual({
      ingressoList: [
        { setor: 1011, sessao: 'h1', tipoingressoList: [{ id: 3, quantidade: 2 }] },
        { setor: 1011, tipoingressoList: [{ id: 4, quantidade: 1 }] },
      ],
    });
    expect(
      reserveRequestBody([{ itemKey: 'p', name: 'P', value: 1, productId: 501 }], { p: 4 }),
    ).toEqual({ produtoList: [{ id: 501, quantidade: 4 }] });
  });
});

describe('products offline', () => {
  it('sell up to what the reserve has left, and nothing it lacks', () => {
    const product = (id: number) => ({
      id,
      nome: `P${id}`,
      valor: 1,
      estoque: 100,
      categoria: { id: 1, nome: 'C' },
    });
    const reserve: OfflineReserve = {
      ...RESERVE,
      module: 'product',
      units: [
        unit('X', 'product:1', 'P1'),
        unit('Y', 'product:1', 'P1', 'sold'),
        unit('Z', 'product:1', 'P1'),
      ],
    };
    expect(productsWithinReserve([product(1), product(2)], reserve).map((p) => p.estoque)).toEqual([
      2, 0,
    ]);
  });
});

describe('tickets offline', () => {
  it('sell up to what the reserve has left of each type of the sector, under its session', () => {
    const sector = { id: 1, nome: 'Pista', tipo: { nome: 'pista' } };
    expect([1, 2, 3].map((type) => leftInReserve(RESERVE, sector, type))).toEqual([2, 1, 0]);
    const otherSession = { ...sector, session: { hash: 'h2' } } as unknown as typeof sector;
    expect(leftInReserve(RESERVE, otherSession, 1)).toBe(0);
  });
});

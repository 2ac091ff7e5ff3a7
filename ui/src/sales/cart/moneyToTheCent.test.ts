// The amounts a sale computes are two-decimal figures: what the screens show, what the dialogs
// compare and what the service receives are the same.
import { beforeEach, describe, expect, it } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { startServiceServer } from '../../../test/serviceServer';
import { makeEvent } from '../../catalog/testing/catalogFixtures';
import type { UserFee } from '../../core/session/sessionTypes';
import { totalWithCardFee } from '../checkout/saleTexts';
import { orderEndpoint, payWhole } from '../testing/orderFixtures';
import { product, saleStore, sectorLine, sectorOf, type } from '../testing/salesFixtures';
import { selectCartTotals } from './cartSlice';
import type { CartCoupon, CartItem } from './cartTypes';

const server = startServiceServer();
installFakeHost();

// The payment listener registers each sale paid here.
beforeEach(() => void orderEndpoint(server));

const NO_COUPON: CartCoupon = { code: null, type: null, value: 0 };
const percent = (value: number): CartCoupon => ({ code: 'PCT', type: 'porcentagem', value });
const fixed = (value: number): CartCoupon => ({ code: 'FIX', type: 'valor', value });
const products = (valor: number, quantity: number): CartItem[] => [
  { product: product(1, valor, 100), quantity },
];
const tickets = (valor: number, quantity: number): CartItem[] => [
  sectorLine(sectorOf('setor'), type(12, valor), quantity),
];

interface TotalsCase {
  items: CartItem[];
  module?: 'ticket' | 'product';
  discount?: number;
  coupon?: CartCoupon;
  fee?: UserFee;
  want: {
    amount_items: number;
    amount_discount: number;
    amount_fee?: number;
    amount_total: number;
  };
}

describe('cart figures, rounded half-up to cents where computed', () => {
  it.each<[string, TotalsCase]>([
    [
      '3 products at R$ 2,20 are R$ 6,60',
      {
        items: products(2.2, 3),
        module: 'product',
        want: { amount_items: 6.6, amount_discount: 0, amount_total: 6.6 },
      },
    ],
    [
      '3 tickets at R$ 19,90 with the shown R$ 59,70 as discount',
      {
        items: tickets(19.9, 3),
        discount: 59.7,
        want: { amount_items: 59.7, amount_discount: 59.7, amount_total: 0 },
      },
    ],
    [
      'R$ 10,01 with a 50 % coupon: discount 5,01 (half-up), total 5,00',
      {
        items: tickets(10.01, 1),
        coupon: percent(50),
        want: { amount_items: 10.01, amount_discount: 5.01, amount_total: 5 },
      },
    ],
    [
      'a manual discount 0,01 below the items',
      {
        items: tickets(19.9, 3),
        discount: 59.69,
        want: { amount_items: 59.7, amount_discount: 59.69, amount_total: 0.01 },
      },
    ],
    [
      'a manual discount 0,01 above the items is capped at them',
      {
        items: tickets(19.9, 3),
        discount: 59.71,
        want: { amount_items: 59.7, amount_discount: 59.7, amount_total: 0 },
      },
    ],
    [
      'a fixed coupon 0,01 below the items',
      {
        items: tickets(19.9, 3),
        coupon: fixed(59.69),
        want: { amount_items: 59.7, amount_discount: 59.69, amount_total: 0.01 },
      },
    ],
    [
      'a fixed coupon 0,01 above the items is capped at them',
      {
        items: tickets(19.9, 3),
        coupon: fixed(59.71),
        want: { amount_items: 59.7, amount_discount: 59.7, amount_total: 0 },
      },
    ],
    [
      'a percentage coupon is not capped',
      {
        items: tickets(10, 2),
        coupon: percent(150),
        want: { amount_items: 20, amount_discount: 30, amount_total: -10 },
      },
    ],
    [
      'a 10 % service fee on R$ 33,33 is 3,33',
      {
        items: tickets(33.33, 1),
        fee: { charge: 'yes', type: 'percentage', value: '10' },
        want: { amount_items: 33.33, amount_discount: 0, amount_fee: 3.33, amount_total: 36.66 },
      },
    ],
    [
      'a fixed fee of 0,10 on 3 items is 0,30',
      {
        items: products(0.1, 3),
        module: 'product',
        fee: { charge: 'yes', type: 'fixed', value: '0.1' },
        want: { amount_items: 0.3, amount_discount: 0, amount_fee: 0.3, amount_total: 0.6 },
      },
    ],
    [
      '50 items at R$ 0,10',
      { items: tickets(0.1, 50), want: { amount_items: 5, amount_discount: 0, amount_total: 5 } },
    ],
  ])('%s', (_case, { items, module = 'ticket', discount = 0, coupon = NO_COUPON, fee, want }) => {
    const store = saleStore({ items, module, discount, coupon, fee });
    expect(selectCartTotals(store.getState())).toMatchObject(want);
  });
});

describe('the amount recorded as paid, card fee included', () => {
  const DEBIT = { id: 3, name: 'Cartão de débito', type: 'debitcard' };
  it.each<[string, CartItem[], 'ticket' | 'product', string, number]>([
    ['R$ 33,33 with a 3,5 % fee is R$ 34,50', tickets(33.33, 1), 'ticket', '3.5', 34.5],
    ['a R$ 5,00 water with a 3,5 % fee is R$ 5,18', products(5, 1), 'product', '3.5', 5.18],
    ['3 × R$ 2,20 with a 5 % fee is R$ 6,93', products(2.2, 3), 'product', '5', 6.93],
  ])('%s', async (_case, items, module, valor, paid) => {
    const cardFee = { valor, metodoList: ['debitcard'] };
    const store = saleStore({
      items,
      module,
      event: makeEvent({ taxacartao: cardFee }),
      options: [DEBIT],
    });
    await payWhole(store);
    const { payment } = store.getState();
    expect(payment.amount_paid).toBe(paid);
    expect(payment.transactions[0].amount).toBe(paid);
    // The checkout's notice announces the same figure.
    expect(totalWithCardFee(cardFee, payment.amount_total, payment.sale!.amount_items)).toBe(paid);
  });
});

import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import type { UserFee } from '../../core/session/sessionTypes';
import {
  place,
  product,
  saleStore,
  sectorLine,
  sectorOf,
  session,
  type,
} from '../testing/salesFixtures';
import {
  addCouponCart,
  clearCart,
  incrementProductCart,
  removeCouponCart,
  removeItemsCart,
  removeTicketCart,
  selectActiveCoupon,
  selectCartTotals,
  updateDiscountCart,
  updateProductCart,
  updateTicketCart,
} from './cartSlice';
import { isTicketLine, type CartCoupon, type CartItem } from './cartTypes';

const server = startServiceServer();
installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

type Store = ReturnType<typeof saleStore>;
type Step = (store: Store) => Promise<unknown>;

/** Each line as its key and "type×quantity" entries, in cart order. */
function lines(store: Store): [string, string[]][] {
  return store
    .getState()
    .cart.items.filter(isTicketLine)
    .map((line) => [line.hash, line.tickets.map((e) => `${e.type.id}x${e.quantity}`)]);
}

const pista = sectorOf('setor', { id: 5 });
const mesas = sectorOf('mesa', { id: 8 });
const underSession = (hash: string) => sectorOf('setor', { id: 5, session: session(hash) });

describe('ticket lines', () => {
  const update =
    (sector = pista, entries: [number, number][] = [], at?: number): Step =>
    (store) =>
      store.dispatch(
        updateTicketCart({
          sector,
          place: at === undefined ? undefined : place(at),
          tickets: entries.map(([id, quantity]) => ({ type: type(id), quantity })),
        }),
      );

  it.each<[string, Step[], [string, string[]][]]>([
    [
      'a sector without event session uses 0 in its key',
      [update(pista, [[12, 2]])],
      [['5-0', ['12x2']]],
    ],
    [
      'the same sector under two event sessions gives two lines',
      [update(underSession('a1'), [[12, 1]]), update(underSession('b2'), [[12, 3]])],
      [
        ['5-a1', ['12x1']],
        ['5-b2', ['12x3']],
      ],
    ],
    [
      'updating type 12 leaves 112 and 120 untouched, and the line moves to the end',
      [
        update(pista, [
          [112, 1],
          [12, 1],
          [120, 2],
        ]),
        update(mesas, [[7, 2]], 3),
        update(pista, [[12, 4]]),
      ],
      [
        ['8-3-0', ['7x2']],
        ['5-0', ['112x1', '120x2', '12x4']],
      ],
    ],
    [
      'quantity 0 for the only type removes the line',
      [update(pista, [[12, 2]]), update(pista, [[12, 0]])],
      [],
    ],
    [
      'a quantity read as text counts by its integer',
      [
        (store) =>
          store.dispatch(
            updateTicketCart({
              sector: pista,
              tickets: [{ type: type(12), quantity: '0' as unknown as number }],
            }),
          ),
      ],
      [],
    ],
    [
      'a place line is replaced whole',
      [
        update(
          mesas,
          [
            [7, 2],
            [9, 1],
          ],
          3,
        ),
        update(mesas, [[9, 4]], 3),
      ],
      [['8-3-0', ['9x4']]],
    ],
    [
      'removing a place line leaves the other lines of the sector',
      [
        update(mesas, [[7, 1]], 3),
        update(mesas, [[7, 1]], 4),
        (store) => store.dispatch(removeTicketCart({ sector: mesas, place: place(3) })),
      ],
      [['8-4-0', ['7x1']]],
    ],
    [
      'removing one type of a sector line puts the rest at the end',
      [
        update(pista, [
          [12, 1],
          [13, 2],
        ]),
        update(mesas, [[7, 1]], 3),
        (store) => store.dispatch(removeTicketCart({ sector: pista, type: type(12) })),
      ],
      [
        ['8-3-0', ['7x1']],
        ['5-0', ['13x2']],
      ],
    ],
    [
      'removing a sector line without a type removes it whole',
      [update(pista, [[12, 1]]), (store) => store.dispatch(removeTicketCart({ sector: pista }))],
      [],
    ],
  ])('%s', async (_case, steps, expected) => {
    const store = saleStore();
    const pids = [store.getState().cart.pid];
    for (const step of steps) {
      await step(store);
      pids.push(store.getState().cart.pid);
    }
    expect(lines(store)).toEqual(expected);
    // Every ticket change gives a fresh 21-character pid.
    expect(new Set(pids).size).toBe(pids.length);
    expect(pids.slice(1).every((pid) => /^[\w-]{21}$/.test(pid))).toBe(true);
  });
});

describe('product lines', () => {
  it('update in place, append, remove at 0, increment past the stock, and keep the pid', async () => {
    const store = saleStore({ module: 'product' });
    const { pid } = store.getState().cart;
    await store.dispatch(updateProductCart({ product: product(1), quantity: 2 }));
    await store.dispatch(updateProductCart({ product: product(2), quantity: '3' }));
    await store.dispatch(updateProductCart({ product: product(1), quantity: 5 }));
    await store.dispatch(incrementProductCart({ product: product(3, 10, 1) }));
    await store.dispatch(incrementProductCart({ product: product(3, 10, 1) }));
    await store.dispatch(updateProductCart({ product: product(2), quantity: 0 }));
    const items = store.getState().cart.items as { product: { id: number }; quantity: number }[];
    expect(items.map((line) => [line.product.id, line.quantity])).toEqual([
      [1, 5],
      [3, 2],
    ]);
    expect(store.getState().cart.pid).toBe(pid);
  });
});

const NO_COUPON: CartCoupon = { code: null, type: null, value: 0 };
const fixedFee = (value: string): UserFee => ({ charge: 'yes', type: 'fixed', value });
const percentFee = (value: string): UserFee => ({ charge: 'yes', type: 'percentage', value });
const tickets = (count: number, valor: number): CartItem[] => [
  sectorLine(pista, type(12, valor), count),
];

describe('cart figures', () => {
  it.each<{
    name: string;
    module?: 'ticket' | 'product' | null;
    items: CartItem[];
    discount?: number;
    coupon?: CartCoupon;
    fee?: UserFee;
    expected: Partial<ReturnType<typeof selectCartTotals>>;
  }>([
    {
      name: 'a 150 % coupon on R$ 10,00 is not capped: the total goes below 0',
      items: tickets(1, 10),
      coupon: { code: 'MEGA150', type: 'porcentagem', value: 150 },
      expected: { amount_items: 10, amount_discount: 15, amount_total: -5 },
    },
    {
      name: 'a manual R$ 50,00 on R$ 30,00 counts as R$ 30,00: the total is the fee alone',
      items: tickets(3, 10),
      discount: 50,
      fee: fixedFee('2'),
      expected: { amount_discount: 30, amount_fee: 6, amount_total: 6 },
    },
    {
      name: 'a fixed coupon above the items counts as the items',
      items: tickets(1, 10),
      coupon: { code: 'VALE20', type: 'valor', value: 20 },
      expected: { amount_discount: 10, amount_total: 0 },
    },
    {
      name: 'a coupon wins over a discount left behind',
      items: tickets(2, 10),
      discount: 5,
      coupon: { code: 'DESC10', type: 'porcentagem', value: 10 },
      expected: { amount_discount: 2, amount_total: 18 },
    },
    {
      name: 'a fixed fee of 2 with 3 tickets adds 6',
      items: tickets(3, 10),
      fee: fixedFee('2'),
      expected: { quantity_items: 3, amount_fee: 6, amount_total: 36 },
    },
    {
      name: 'a percentage fee of 10 on an empty cart adds 0',
      items: [],
      fee: percentFee('10'),
      expected: { amount_fee: 0, amount_total: 0 },
    },
    {
      name: 'a percentage fee of 10 on R$ 30,00 adds 3',
      items: tickets(3, 10),
      fee: percentFee('10'),
      expected: { amount_fee: 3, amount_total: 33 },
    },
    {
      name: 'a fee that is not charged, or of another kind, adds nothing',
      items: tickets(3, 10),
      fee: { charge: 'no', type: 'fixed', value: '2' },
      expected: { amount_fee: 0, amount_total: 30 },
    },
    {
      name: 'a fee without value adds nothing',
      items: tickets(3, 10),
      fee: { charge: 'yes', type: 'fixed' },
      expected: { amount_fee: 0 },
    },
    {
      name: 'amounts are exact to the cent (3 × 0,10 is 0,30, not 0.30000000000000004)',
      items: tickets(3, 0.1),
      expected: { amount_items: 0.3, amount_total: 0.3 },
    },
    {
      name: 'products count by line quantity',
      module: 'product',
      items: [
        { product: product(1, 12.5), quantity: 2 },
        { product: product(2, 9), quantity: 1 },
      ],
      expected: { quantity_items: 3, amount_items: 34 },
    },
    {
      name: 'without a sale module nothing counts',
      module: null,
      items: tickets(3, 10),
      fee: fixedFee('2'),
      expected: { quantity_items: 0, amount_items: 0, amount_fee: 0, amount_total: 0 },
    },
  ])('$name', ({ module = 'ticket', items, discount = 0, coupon = NO_COUPON, fee, expected }) => {
    const store = saleStore({ module, items, discount, coupon, fee });
    expect(selectCartTotals(store.getState())).toMatchObject(expected);
  });
});

describe('discount and coupon', () => {
  const coupon: CartCoupon = { code: 'DESC10', type: 'porcentagem', value: 10 };

  it.each([
    ['12.5', 12.5],
    [7, 7],
    ['abc', 0],
    [-5, 0],
    ['', 0],
  ])('a manual discount of %j is stored as %d and removes the coupon', (entry, stored) => {
    const store = saleStore({ items: tickets(2, 10), coupon });
    store.dispatch(updateDiscountCart(entry));
    expect(store.getState().cart.discount).toBe(stored);
    expect(selectActiveCoupon(store.getState())).toBeNull();
  });

  it('emptying the lines keeps discount and coupon; clearing the cart drops both', () => {
    const store = saleStore({ items: tickets(2, 10), discount: 3, coupon });
    const { pid } = store.getState().cart;
    store.dispatch(removeItemsCart());
    expect(store.getState().cart).toMatchObject({ items: [], discount: 3, coupon });
    expect(store.getState().cart.pid).not.toBe(pid);
    store.dispatch(clearCart());
    expect(store.getState().cart).toMatchObject({ items: [], discount: 0, coupon: NO_COUPON });
  });

  it('removing the coupon zeroes the discount too', () => {
    const store = saleStore({ discount: 3, coupon });
    store.dispatch(removeCouponCart());
    expect(store.getState().cart).toMatchObject({ discount: 0, coupon: NO_COUPON });
  });
});

describe('cart/addCouponCart', () => {
  const asked: string[] = [];
  const answer = (body: Record<string, unknown>, status = 200) =>
    server.use(
      http.get(`${SERVICE_URL}/eventos/42/cupons/:code`, ({ request }) => {
        asked.push(new URL(request.url).pathname);
        return HttpResponse.json(body, { status });
      }),
    );
  const coupon = (escopo: string, tipo = 'porcentagem', desconto: number | string = 10) => ({
    codigo: 'DESC10',
    tipo,
    desconto,
    escopo,
  });
  beforeEach(() => {
    asked.length = 0;
  });

  it.each<[string, Parameters<typeof saleStore>[0], unknown, string, boolean]>([
    [
      'no active event comes first',
      { event: null },
      '',
      'Nenhum evento selecionado para obter o cupom!',
      false,
    ],
    ['then an empty code', {}, '', 'Informe o código do cupom!', false],
    [
      'then a code of 2 characters',
      {},
      'AB',
      'O código do cupom deve ter ao menos 3 caracteres!',
      false,
    ],
    ['then a code that is not text', {}, 12345, 'O formato do código do cupom é inválido!', false],
    [
      'then a product coupon under tickets',
      { module: 'ticket' },
      'DESC10',
      'Cupom inválido para ingressos.',
      true,
    ],
    [
      'and a ticket coupon under products',
      { module: 'product' },
      'DESC10',
      'Cupom inválido para produtos.',
      true,
    ],
  ])('refuses: %s', async (_case, setup, code, message, looked) => {
    answer(coupon(setup?.module === 'product' ? 'ingresso' : 'produto'));
    const previous: CartCoupon = { code: 'OLD', type: 'valor', value: 2 };
    const store = saleStore({ ...setup, coupon: previous, discount: 0 });
    const outcome = await store.dispatch(addCouponCart({ code: code as string }));
    expect(outcome.payload).toBe(message);
    expect(asked.length > 0).toBe(looked);
    expect(store.getState().cart.coupon).toEqual(previous);
  });

  it('refuses with the service message when the code does not exist', async () => {
    answer({ message: 'Cupom não encontrado ou expirado!', errors: [] }, 404);
    const store = saleStore({ discount: 4 });
    const outcome = await store.dispatch(addCouponCart({ code: 'NADA' }));
    expect(outcome.payload).toBe('Cupom não encontrado ou expirado!');
    expect(store.getState().cart.discount).toBe(4);
    expect(console.error).toHaveBeenCalledWith('addCouponCart.error: ', expect.anything());
  });

  it('ends the session as expired when the login cannot be renewed', async () => {
    answer({ message: 'Token expirado' }, 401);
    server.use(
      http.put(`${SERVICE_URL}/oauth/token`, () => new HttpResponse(null, { status: 401 })),
    );
    const store = saleStore();
    const outcome = await store.dispatch(addCouponCart({ code: 'DESC10' }));
    expect(outcome.payload).toBe('Sessão inválida ou expirada. Faça o login e tente novamente.');
    await vi.waitFor(() => expect(store.getState().auth.sessionExpired).toBe(true));
    expect(store.getState().auth.user).toBeNull();
  });

  it.each([
    ['ticket', 'ingresso', 'porcentagem', { type: 'porcentagem', value: 10 }],
    ['ticket', 'ingresso', 'percentual', { type: 'porcentagem', value: 10 }],
    ['product', 'produto', 'valor', { type: 'valor', value: 10 }],
  ] as const)(
    'under the %s module accepts a coupon of scope %s and kind %s, zeroing the discount',
    async (module, escopo, tipo, expected) => {
      answer(coupon(escopo, tipo, '10'));
      const store = saleStore({ module, discount: 6 });
      await store.dispatch(addCouponCart({ code: 'DESC10' }));
      expect(asked).toEqual(['/v2/pdv/eventos/42/cupons/desc10']);
      expect(store.getState().cart.coupon).toEqual({ code: 'DESC10', ...expected });
      expect(store.getState().cart.discount).toBe(0);
    },
  );
});

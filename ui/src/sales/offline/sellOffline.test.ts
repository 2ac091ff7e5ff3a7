import { afterEach, describe, expect, it } from 'vitest';
import { setupStore, type RootState } from '../../app/store';
import { loggedState, makeEvent } from '../../catalog/testing/catalogFixtures';
import { connectionRetries } from '../../core/api/connectionRetries';
import type { JsonRecord } from '../../native/hostCommands';
import type { RegistrationSummary } from '../journal/journalTypes';
import type { OrderRequest } from '../order/orderTypes';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { OFFLINE_ORDER_NUMBER, NOT_IN_RESERVE_TEXT } from './offlineSale';
import type { OfflineReserve, ReserveUnit } from './offlineTypes';
import { offlineReserveInUse, PIX_OFFLINE_TEXT, sellFromReserve } from './sellOffline';

/** Codes taken so far, as the ledger's transaction refuses to take one twice. */
let taken = new Set<string>();
const sales: JsonRecord[] = [];
installFakeHost(() => {
  taken = new Set();
  sales.length = 0;
  return new FakeHost({
    ledger_offline_sale: ({ codes, entry }) => {
      const wanted = codes as string[];
      if (wanted.some((c) => taken.has(c))) throw 'o código já foi vendido';
      for (const c of wanted) taken.add(c);
      sales.push(entry as JsonRecord);
      return entry;
    },
  });
});
afterEach(() => connectionRetries.reached());

const unit = (code: string, productId: number): ReserveUnit => ({
  code,
  itemKey: `product:${productId}`,
  name: `Produto ${productId}`,
  value: 5,
  state: 'reserved',
  record: { codigo: code, valor: 5, produto: { id: productId, nome: `Produto ${productId}` } },
});
const RESERVE: OfflineReserve = {
  id: 7,
  eventId: 42,
  event: 'Festa',
  module: 'product',
  validUntil: Date.now() + 3_600_000,
  units: [unit('P1', 501), unit('P2', 501), unit('P3', 501), unit('Q1', 502)],
};
const request = (produtoList: OrderRequest['produtoList'], cupom?: string): OrderRequest => ({
  cadastro: { id: null, cpf_cnpj: '00000000000' },
  evento: { id: 42 },
  pagamento: {
    gateway: 'external',
    status: 'paid',
    amount: 10,
    parcelamento: 1,
    method: { id: 1, name: 'other' },
    date: '2027-01-03T12:00:00.000Z',
  },
  ...(cupom ? { cupom } : {}),
  produtoList,
});
const summary = (key: string, paymentType = 'cash'): RegistrationSummary =>
  ({
    key,
    request: request([]),
    module: 'product',
    time: 1_000,
    total: 10,
    paymentMethod: 'Dinheiro',
    paymentType,
    eventId: 42,
    event: 'Festa',
    items: [],
  }) as RegistrationSummary;

function store() {
  const event = makeEvent({ id: 42 });
  const base = setupStore().getState();
  return setupStore({
    ...loggedState(),
    offline: { ...base.offline, reserve: RESERVE },
    payment: { ...base.payment, sale: { event } as RootState['payment']['sale'] },
  });
}

describe('selling from the reserve', () => {
  it('sells from the reserve only while the service is out of reach and the reserve is usable', () => {
    const state = store().getState();
    expect(offlineReserveInUse(state, Date.now())).toBeNull();
    connectionRetries.unreached();
    expect(offlineReserveInUse(state, Date.now())).toBe(RESERVE);
    expect(offlineReserveInUse(state, RESERVE.validUntil)).toBeNull();
    // An attempt of this sale already left online: it is settled there, never sold again here.
    const attempted = {
      ...state,
      payment: { ...state.payment, idempotencyKey: 'k-sent' },
      journal: { ...state.journal, entries: [{ key: 'k-sent', id: 'k-sent' }] },
    } as unknown as RootState;
    expect(offlineReserveInUse(attempted, Date.now())).toBeNull();
  });

  it('takes the codes and writes the sale in one ledger step, and prints "a registrar"', async () => {
    const state = store().getState();
    const sold = await sellFromReserve(
      state,
      RESERVE,
      request([{ id: 501, quantidade: 2 }]),
      summary('k1'),
    );
    expect(sold.ok).toBe(true);
    if (!sold.ok) return;
    expect(sold.order.numero).toBe(OFFLINE_ORDER_NUMBER);
    expect(sold.order.voucherList?.map((v) => [v.codigo, v.numero])).toEqual([
      ['P1', 1],
      ['P2', 2],
    ]);
    expect(sold.reserve.units.map((u) => u.state)).toEqual([
      'sold',
      'sold',
      'reserved',
      'reserved',
    ]);
    expect(sales[0]).toMatchObject({
      key: 'k1',
      codes: ['P1', 'P2'],
      offline: { reserveId: 7, codes: ['P1', 'P2'], soldAt: 1_000 },
      request: {
        offline: { reserva: 7, codigos: ['P1', 'P2'], vendido_em: '1970-01-01T00:00:01.000Z' },
      },
    });
  });

  it.each([
    ['more than is left', request([{ id: 501, quantidade: 4 }]), 'cash', NOT_IN_RESERVE_TEXT],
    ['an item not reserved', request([{ id: 503, quantidade: 1 }]), 'cash', NOT_IN_RESERVE_TEXT],
    ['a coupon', request([{ id: 501, quantidade: 1 }], 'bar10'), 'cash', NOT_IN_RESERVE_TEXT],
    ['pix', request([{ id: 501, quantidade: 1 }]), 'pix', PIX_OFFLINE_TEXT],
  ])('refuses %s, taking nothing', async (_name, wanted, paymentType, message) => {
    const sold = await sellFromReserve(
      store().getState(),
      RESERVE,
      wanted,
      summary('k', paymentType),
    );
    expect(sold).toEqual({ ok: false, message });
    expect(sales).toHaveLength(0);
  });

  it('never sells a code twice: a second window holding the same reserve is refused', async () => {
    const state = store().getState();
    const first = await sellFromReserve(
      state,
      RESERVE,
      request([{ id: 502, quantidade: 1 }]),
      summary('w1'),
    );
    const second = await sellFromReserve(
      state,
      RESERVE,
      request([{ id: 502, quantidade: 1 }]),
      summary('w2'),
    );
    expect(first.ok).toBe(true);
    expect(second).toMatchObject({ ok: false, message: expect.stringContaining('já foi vendido') });
    expect(sales.map((s) => s.key)).toEqual(['w1']);
  });
});

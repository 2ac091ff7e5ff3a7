import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import type { Customer } from '../../catalog/customer/customerTypes';
import { setupStore } from '../../app/store';
import type { CartCoupon, CartItem } from '../cart/cartTypes';
import { orderEndpoint, payWhole, settled } from '../testing/orderFixtures';
import {
  place,
  product,
  saleStore,
  sectorLine,
  sectorOf,
  session,
  type,
} from '../testing/salesFixtures';
import { OrderService } from './OrderService';
import { registerReprintOrder } from './orderSlice';

const server = startServiceServer();
installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

const MARIA: Customer = { id: 9001, cpf_cnpj: '52998224725', nome: 'Maria da Silva' };
const placeLine = (kind: string, placeId: number, hash?: string): CartItem => {
  const sector = sectorOf(kind, { id: 8, session: hash ? session(hash) : undefined });
  return {
    hash: `8-${placeId}-${hash ?? 0}`,
    session: sector.session,
    sector,
    place: place(placeId),
    tickets: [{ type: type(30, 20), quantity: 1 }],
  };
};
const pagamento = (amount: number, date: string) => ({
  gateway: 'external',
  status: 'paid',
  amount,
  parcelamento: 1,
  method: { id: 1, name: 'other' },
  date,
});
const anonymous = { id: null, cpf_cnpj: '00000000000' };

describe('the order request', () => {
  it.each<{
    name: string;
    module?: 'ticket' | 'product';
    items: CartItem[];
    customer?: Customer | null;
    discount?: number;
    coupon?: CartCoupon;
    expected: (date: string) => Record<string, unknown>;
  }>([
    {
      name: 'a whole sector under an event session, without a buyer',
      items: [sectorLine(sectorOf('setor', { id: 5, session: session('a1') }), type(12), 2)],
      expected: (date) => ({
        cadastro: anonymous,
        evento: { id: 42 },
        pagamento: pagamento(20, date),
        ingressoList: [{ setor: 5, tipoingressoList: [{ id: 12, quantidade: 2 }], sessao: 'a1' }],
      }),
    },
    {
      name: 'table 7 of a "mesa" sector with a buyer and a coupon: cupom, never desconto',
      items: [placeLine('mesa', 7)],
      customer: MARIA,
      coupon: { code: 'VALE5', type: 'valor', value: 5 },
      expected: (date) => ({
        cadastro: { id: 9001, cpf_cnpj: '52998224725' },
        evento: { id: 42 },
        pagamento: pagamento(15, date),
        cupom: 'VALE5',
        ingressoList: [{ setor: 8, tipoingressoList: [{ id: 30, quantidade: 1 }], mesa: 7 }],
      }),
    },
    {
      name: 'an area under a session, a chair, and a place of another kind, with a discount',
      items: [placeLine('area', 3, 'b2'), placeLine('cadeira', 31), placeLine('camarote', 9)],
      discount: 5,
      expected: (date) => ({
        cadastro: anonymous,
        evento: { id: 42 },
        pagamento: pagamento(55, date),
        desconto: 5,
        ingressoList: [
          { setor: 8, tipoingressoList: [{ id: 30, quantidade: 1 }], sessao: 'b2', area: 3 },
          { setor: 8, tipoingressoList: [{ id: 30, quantidade: 1 }], cadeira: 31 },
          { setor: 8, tipoingressoList: [{ id: 30, quantidade: 1 }] },
        ],
      }),
    },
    {
      name: 'products for a buyer without document, with a discount of 0',
      module: 'product',
      items: [
        { product: product(501, 7.5), quantity: 2 },
        { product: product(503, 5), quantity: 1 },
      ],
      customer: { id: 9004, cpf_cnpj: '' },
      expected: (date) => ({
        cadastro: { id: 9004, cpf_cnpj: '00000000000' },
        evento: { id: 42 },
        pagamento: pagamento(20, date),
        produtoList: [
          { id: 501, quantidade: 2 },
          { id: 503, quantidade: 1 },
        ],
      }),
    },
  ])('$name', async ({ module = 'ticket', items, customer = null, discount, coupon, expected }) => {
    const bodies = orderEndpoint(server);
    const store = saleStore({ module, items, customer, discount, coupon });
    await payWhole(store);
    await vi.waitFor(() => expect(settled(store)).toBe(true));
    expect(store.getState().payment.status).toBe('finished');
    const { date } = store.getState().payment.transactions[0];
    expect(date).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    // The text itself, so the order of the members counts.
    expect(bodies).toEqual([JSON.stringify(expected(date))]);
  });
});

describe('orders service', () => {
  it('cancels with status "estornado" and the reason given', async () => {
    const seen: string[] = [];
    server.use(
      http.patch(`${SERVICE_URL}/pedidos/301`, async ({ request }) => {
        seen.push(await request.text());
        return HttpResponse.json({ message: 'ok' });
      }),
    );
    await OrderService.cancel(301, { id: 3, description: 'Desistência' });
    expect(seen).toEqual(['{"status":"estornado","motivo":{"id":3,"description":"Desistência"}}']);
  });

  it.each([
    [{ id: 301 }, '{}'],
    [
      { id: 301, reason: 'Papel', item: { numero: 2 } },
      '{"motivo":"Papel","ingresso":{"numero":2}}',
    ],
  ])('registers a reprint of %j with the body %s', async (registration, body) => {
    const seen: string[] = [];
    server.use(
      http.post(`${SERVICE_URL}/pedidos/301/reimpressao`, async ({ request }) => {
        seen.push(await request.text());
        return HttpResponse.json({ message: 'Reimpressão registrada!' }, { status: 201 });
      }),
    );
    const outcome = await setupStore().dispatch(registerReprintOrder(registration));
    expect(outcome.payload).toBe(301);
    expect(seen).toEqual([body]);
  });

  it('refuses a reprint registration with the error text', async () => {
    server.use(
      http.post(`${SERVICE_URL}/pedidos/301/reimpressao`, () =>
        HttpResponse.json(
          { message: 'Usuário sem permissão para reimprimir!', errors: [] },
          { status: 403 },
        ),
      ),
    );
    const outcome = await setupStore().dispatch(registerReprintOrder({ id: 301 }));
    expect(outcome.payload).toBe('Usuário sem permissão para reimprimir!');
    expect(console.error).toHaveBeenCalledWith('registerReprintOrder.error: ', expect.anything());
  });
});

import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { makeEvent } from '../../catalog/testing/catalogFixtures';
import type { CartItem } from '../cart/cartTypes';
import {
  APPROVED,
  WAITING,
  orderEndpoint,
  orderRecord,
  payWhole,
  settled,
} from '../testing/orderFixtures';
import { product, saleStore, sectorLine, sectorOf, type } from '../testing/salesFixtures';
import {
  cancelOrder,
  clearCheckout,
  refreshOrder,
  registerOrder,
  selectPaymentMethods,
  setPaymentAmountTotal,
  setPaymentReversalStart,
  setPaymentSale,
} from './paymentSlice';

const server = startServiceServer();
installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

const pista = sectorOf('setor', { id: 5 });
const tickets = (count: number, valor = 10): CartItem[] => [
  sectorLine(pista, type(12, valor), count),
];
const CARD_FEE_EVENT = makeEvent({ taxacartao: { valor: '5', metodoList: ['creditcard'] } });
const CASH = 0;
const CREDIT = 1;

type Store = ReturnType<typeof saleStore>;
const wait = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

describe('payment/setPaymentSale', () => {
  const TICKET_LIMIT =
    'Limite de ingressos atingido!\n\nDevido as limitações da impressora da máquina, só é possível vender até 50 ingressos por vez.';
  const PRODUCT_LIMIT =
    'Limite de produtos atingido!\n\nDevido as limitações da impressora da máquina, só é possível vender até 50 unidades por vez.';

  it.each<[string, 'ticket' | 'product', CartItem[], string | null]>([
    ['50 tickets start a checkout', 'ticket', tickets(50), null],
    ['51 tickets are refused', 'ticket', tickets(51), TICKET_LIMIT],
    ['51 products are refused', 'product', [{ product: product(1), quantity: 51 }], PRODUCT_LIMIT],
    ['an empty cart is refused', 'ticket', [], 'Não há itens no carrinho!'],
  ])('%s', async (_case, module, items, refusal) => {
    const store = saleStore({ module, items, fee: { charge: 'yes', type: 'fixed', value: '2' } });
    const outcome = await store.dispatch(setPaymentSale());
    const { payment, cart } = store.getState();
    if (refusal) {
      expect(outcome.payload).toBe(refusal);
      expect(payment).toMatchObject({ status: 'idle', step: null, error: refusal, sale: null });
    } else {
      expect(payment).toMatchObject({
        status: 'ready',
        step: 'CheckoutScreen',
        amount_total: 600,
        amount_remaining: 600,
        requestCustomer: false,
        sale: {
          event: makeEvent(),
          customer: null,
          items,
          coupon: null,
          quantity_items: 50,
          amount_items: 500,
          amount_discount: 0,
          amount_total: 600,
        },
      });
    }
    expect(cart.items).toBe(items);
  });
});

describe('payment methods', () => {
  it('one per payment option, with the event card fee where its list names the type', () => {
    const store = saleStore({ event: CARD_FEE_EVENT });
    expect(selectPaymentMethods(store.getState())).toEqual([
      { id: 1, name: 'other', title: 'Dinheiro', type: 'cash', fee: 0, page: 'CheckoutScreen' },
      {
        id: 2,
        name: 'other',
        title: 'Cartão de crédito',
        type: 'creditcard',
        fee: 5,
        page: 'CheckoutScreen',
      },
    ]);
    expect(selectPaymentMethods(saleStore({ options: [] }).getState())).toEqual([]);
  });
});

describe('taking the payment', () => {
  it.each([
    ['credit, 5 % card fee, no discount', CREDIT, 0, 105],
    ['credit, 5 % card fee on the items before a R$ 20,00 discount', CREDIT, 20, 85],
    ['cash, no card fee', CASH, 20, 80],
  ])('%s', async (_case, option, discount, amount) => {
    const bodies = orderEndpoint(server);
    const store = saleStore({ event: CARD_FEE_EVENT, items: tickets(10), discount });
    await payWhole(store, option);
    expect(store.getState().payment).toMatchObject({
      amount_paid: amount,
      amount_remaining: 0,
      transactions: [{ gateway: 'external', status: 'paid', amount, parcelamento: 1 }],
    });
    await vi.waitFor(() => expect(settled(store)).toBe(true));
    expect(bodies).toHaveLength(1);
  });

  it.each([
    ['a R$ 10,00 coupon on R$ 10,00', { code: 'VALE10', type: 'valor' as const, value: 10 }, 0],
    ['a discount of the whole amount', undefined, 10],
  ])('never registers a sale whose total is 0: %s', async (_case, coupon, discount) => {
    const bodies = orderEndpoint(server);
    const store = saleStore({ items: tickets(1), coupon, discount });
    await payWhole(store, CASH);
    await wait(50);
    expect(bodies).toEqual([]);
    expect(store.getState().payment).toMatchObject({ status: 'ready', step: 'CheckoutScreen' });
  });

  it.each([
    ['without a method', true, 'Método de pagamento não informado!'],
    ['without a sale', false, 'Não há venda em andamento!'],
  ])('is refused %s', async (_case, started, message) => {
    const store = saleStore({ items: tickets(1) });
    if (started) await store.dispatch(setPaymentSale());
    const method = started ? undefined : selectPaymentMethods(store.getState())[0];
    await store.dispatch(setPaymentAmountTotal({ method, installments: 1, isPaid: true }));
    expect(store.getState().payment.error).toBe(message);
  });
});

const FIELD_ERROR = {
  message: 'Informe o comprador (CPF/CNPJ) para registrar a venda!',
  errors: [
    { field: 'cadastro', message: 'Informe o comprador (CPF/CNPJ) para registrar a venda!' },
  ],
};

describe('registration', () => {
  it('keeps the sale event on the order and empties the sale', async () => {
    orderEndpoint(server);
    const store = saleStore({ items: tickets(2) });
    await payWhole(store);
    await vi.waitFor(() => expect(settled(store)).toBe(true));
    expect(store.getState().payment).toMatchObject({
      status: 'finished',
      step: 'OrderRegisterPage',
      sale: null,
      allowRetryRegisterOrder: false,
      order: { id: 301, evento: makeEvent() },
    });
  });

  it('after a failure retries with the same transaction until it succeeds', async () => {
    const bodies = orderEndpoint(server, [
      { status: 400, body: FIELD_ERROR },
      { status: 500, body: { message: '', errors: [] } },
      { status: 201, body: orderRecord() },
    ]);
    const store = saleStore({ items: tickets(2) });
    await payWhole(store);
    await vi.waitFor(() => expect(settled(store)).toBe(true));
    expect(store.getState().payment).toMatchObject({
      status: 'waitingReversal',
      step: 'OrderRegisterPage',
      error: FIELD_ERROR,
      allowRetryRegisterOrder: true,
    });
    expect(console.error).toHaveBeenCalledWith('registerOrder.error: ', expect.anything());

    await store.dispatch(registerOrder());
    expect(store.getState().payment).toMatchObject({
      status: 'waitingReversal',
      error: { message: 'Ops, ocorreu um erro interno no servidor!' },
    });
    await store.dispatch(registerOrder());
    expect(store.getState().payment.status).toBe('finished');
    expect(new Set(bodies).size).toBe(1);
    expect(bodies).toHaveLength(3);
  });

  it('given up, closes the checkout and keeps the cart; the next checkout starts afresh', async () => {
    orderEndpoint(server, [{ status: 400, body: FIELD_ERROR }]);
    const store = saleStore({ items: tickets(2), discount: 3 });
    const cart = store.getState().cart;
    await payWhole(store);
    await vi.waitFor(() => expect(settled(store)).toBe(true));
    store.dispatch(setPaymentReversalStart());
    expect(store.getState().payment).toMatchObject({
      status: 'idle',
      step: 'CheckoutScreen',
      amount_paid: 0,
      amount_remaining: 17,
      transactions: [],
      order: null,
      error: null,
    });
    expect(store.getState().cart).toBe(cart);
    await store.dispatch(setPaymentSale());
    expect(store.getState().payment).toMatchObject({ status: 'ready', amount_paid: 0 });
  });

  it('giving up outside a failed registration only sets the error', () => {
    const store = saleStore();
    store.dispatch(setPaymentReversalStart());
    expect(store.getState().payment).toMatchObject({
      status: 'idle',
      step: null,
      error: 'Não pagamento pendente de reversão!',
    });
  });
});

/** A checkout whose order was registered with `status`. */
async function registered(status = APPROVED) {
  orderEndpoint(server, [{ status: 201, body: orderRecord({ status }) }]);
  const store = saleStore({ items: tickets(2), discount: 1 });
  await payWhole(store);
  await vi.waitFor(() => expect(settled(store)).toBe(true));
  return store;
}

const fetchedOrder = (status: typeof APPROVED | typeof WAITING) =>
  server.use(
    http.get(`${SERVICE_URL}/pedidos/301`, () =>
      HttpResponse.json(
        orderRecord({ status, ticketList: [{ numero: 1, codigo: 'x', evento: {} }] }),
      ),
    ),
  );

describe('pending orders', () => {
  it('a refresh replaces the order only when its status changed', async () => {
    const store = await registered(WAITING);
    const kept = store.getState().payment.order;
    fetchedOrder(WAITING);
    const refreshing = store.dispatch(refreshOrder());
    expect(store.getState().payment.status).toBe('loading');
    await refreshing;
    expect(store.getState().payment).toMatchObject({ status: 'ready', error: null });
    expect(store.getState().payment.order).toBe(kept);

    fetchedOrder(APPROVED);
    await store.dispatch(refreshOrder());
    expect(store.getState().payment.order).toMatchObject({
      status: APPROVED,
      evento: { id: 42, titulo: 'Do serviço' },
    });
  });

  it('a failed refresh leaves the error and returns to "ready"', async () => {
    const store = await registered(WAITING);
    server.use(
      http.get(`${SERVICE_URL}/pedidos/301`, () =>
        HttpResponse.json({ message: 'Falha', errors: [] }, { status: 500 }),
      ),
    );
    await store.dispatch(refreshOrder());
    expect(store.getState().payment).toMatchObject({ status: 'ready', error: null });
    expect(console.error).toHaveBeenCalledWith('refreshOrder.error: ', expect.anything());
  });

  it('refresh and cancel need an order', async () => {
    const store = saleStore();
    expect((await store.dispatch(refreshOrder())).payload).toBe(
      'Nenhum pedido ativo para atualizar o status de pagamento da venda!',
    );
    expect((await store.dispatch(cancelOrder())).payload).toBe(
      'Nenhum evento ativo para atualizar o status de pagamento da venda!',
    );
  });

  it('cancels with reason 3 "Desistência" and marks the order cancelled', async () => {
    const store = await registered(WAITING);
    const seen: string[] = [];
    server.use(
      http.patch(`${SERVICE_URL}/pedidos/301`, async ({ request }) => {
        seen.push(await request.text());
        return HttpResponse.json({ message: 'Pedido cancelado com sucesso!' });
      }),
    );
    await store.dispatch(cancelOrder());
    expect(seen).toEqual(['{"status":"estornado","motivo":{"id":3,"description":"Desistência"}}']);
    expect(store.getState().payment).toMatchObject({
      status: 'success',
      order: { status: { codigo: 'cancelado' } },
    });
  });

  it('a failed cancellation shows the error text', async () => {
    const store = await registered(WAITING);
    server.use(
      http.patch(`${SERVICE_URL}/pedidos/301`, () =>
        HttpResponse.json({ message: 'O pedido já foi cancelado!', errors: [] }, { status: 400 }),
      ),
    );
    await store.dispatch(cancelOrder());
    expect(store.getState().payment).toMatchObject({
      status: 'orderCancelError',
      error: 'O pedido já foi cancelado!',
    });
  });
});

describe('payment/clearCheckout', () => {
  const cancelled = async (store: Store) => {
    server.use(http.patch(`${SERVICE_URL}/pedidos/301`, () => HttpResponse.json({})));
    await store.dispatch(cancelOrder());
  };
  const refreshedAs = (status: typeof APPROVED | typeof WAITING) => async (store: Store) => {
    fetchedOrder(status);
    await store.dispatch(refreshOrder());
  };
  const givenUp = async () => {
    orderEndpoint(server, [{ status: 400, body: FIELD_ERROR }]);
    const store = saleStore({ items: tickets(2), discount: 1 });
    await payWhole(store);
    await vi.waitFor(() => expect(settled(store)).toBe(true));
    store.dispatch(setPaymentReversalStart());
    return store;
  };

  it.each<[string, () => Promise<Store>, boolean]>([
    ['a registered sale empties the cart', () => registered(), true],
    [
      'a pending order kept waiting leaves it',
      async () => {
        const store = await registered(WAITING);
        await refreshedAs(WAITING)(store);
        return store;
      },
      false,
    ],
    [
      'a pending order paid on a refresh empties it',
      async () => {
        const store = await registered(WAITING);
        await refreshedAs(APPROVED)(store);
        return store;
      },
      true,
    ],
    [
      'a cancelled order leaves it',
      async () => {
        const store = await registered(WAITING);
        await cancelled(store);
        return store;
      },
      false,
    ],
    ['a registration given up leaves it', givenUp, false],
  ])('%s', async (_case, reach, emptied) => {
    const store = await reach();
    const { cart } = store.getState();
    await store.dispatch(clearCheckout());
    expect(store.getState().payment).toEqual(saleStore().getState().payment);
    if (emptied) {
      expect(store.getState().cart).toMatchObject({ items: [], discount: 0 });
    } else {
      expect(store.getState().cart).toBe(cart);
    }
  });
});

// Answers that arrive after the operator moved on: each request is held open until the test
// lets it answer, so the order of events is the one a slow service gives.
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { IDEMPOTENCY_HEADER } from '../order/OrderService';
import { APPROVED, WAITING, orderRecord, payWhole, settled } from '../testing/orderFixtures';
import { saleStore, sectorLine, sectorOf, type } from '../testing/salesFixtures';
import {
  cancelOrder,
  clearCheckout,
  refreshOrder,
  registerOrder,
  selectCheckoutBusy,
  setPaymentReversalStart,
} from './paymentSlice';

const server = startServiceServer();
installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

type Store = ReturnType<typeof saleStore>;
const ITEMS = [sectorLine(sectorOf('setor'), type(12, 10), 2)];

/** A request handler that answers only when `release` is called; counts what it received. */
function held(answer: () => Response) {
  let release: () => void = () => {};
  const gate = new Promise<void>((resolve) => (release = resolve));
  const seen = { count: 0 };
  const handler = async () => {
    seen.count += 1;
    await gate;
    return answer();
  };
  return { handler, release, seen };
}

const pendingOrder = () => orderRecord({ status: WAITING, pagamento: { tipo: 'pix' } });

async function waitingForPayment(): Promise<Store> {
  server.use(
    http.post(`${SERVICE_URL}/pedidos`, () => HttpResponse.json(pendingOrder(), { status: 201 })),
  );
  const store = saleStore({ items: ITEMS });
  await payWhole(store);
  await vi.waitFor(() => expect(store.getState().payment.order?.status.codigo).toBe('aguardando'));
  return store;
}

const INITIAL = { status: 'idle', step: null, order: null, pendingRequest: null };

describe('answers of a checkout that was cleared are ignored', () => {
  it.each<[string, 'cancel' | 'refresh', () => Response]>([
    ['a cancellation', 'cancel', () => HttpResponse.json({ message: 'ok' })],
    [
      'a refresh that finds the order paid',
      'refresh',
      () => HttpResponse.json(orderRecord({ status: APPROVED })),
    ],
  ])('%s answering after "Finalizar" leaves the terminal idle', async (_case, kind, answer) => {
    const store = await waitingForPayment();
    const request = held(answer);
    server.use(
      kind === 'cancel'
        ? http.patch(`${SERVICE_URL}/pedidos/301`, request.handler)
        : http.get(`${SERVICE_URL}/pedidos/301`, request.handler),
    );
    const running =
      kind === 'cancel' ? store.dispatch(cancelOrder()) : store.dispatch(refreshOrder());
    await vi.waitFor(() => expect(request.seen.count).toBe(1));
    expect(selectCheckoutBusy(store.getState())).toBe(true);

    await store.dispatch(clearCheckout());
    request.release();
    await running;
    expect(store.getState().payment).toMatchObject(INITIAL);
    // The order was never paid as far as this checkout knows: the cart stays for another try.
    expect(store.getState().cart.items).toEqual(ITEMS);
  });

  it('a registration is busy while it runs, and its late answer does not reopen a cleared checkout', async () => {
    const request = held(() => HttpResponse.json(orderRecord(), { status: 201 }));
    server.use(http.post(`${SERVICE_URL}/pedidos`, request.handler));
    const store = saleStore({ items: ITEMS });
    await payWhole(store);
    await vi.waitFor(() => expect(request.seen.count).toBe(1));
    expect(store.getState().payment.status).toBe('ready');
    expect(selectCheckoutBusy(store.getState())).toBe(true);

    // Only a logout or module change clears it now; the dialog itself cannot be dismissed.
    await store.dispatch(clearCheckout());
    request.release();
    await vi.waitFor(() => expect(request.seen.count).toBe(1));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(store.getState().payment).toMatchObject(INITIAL);
  });

  it('a paid order found by a refresh reaches the sale result when nothing cleared it', async () => {
    const store = await waitingForPayment();
    const request = held(() => HttpResponse.json(orderRecord({ status: APPROVED })));
    server.use(http.get(`${SERVICE_URL}/pedidos/301`, request.handler));
    const running = store.dispatch(refreshOrder());
    // A second refresh (the timer) or a cancellation while it runs starts nothing.
    await store.dispatch(refreshOrder());
    await store.dispatch(cancelOrder());
    request.release();
    await running;
    expect(request.seen.count).toBe(1);
    expect(store.getState().payment).toMatchObject({
      status: 'ready',
      pendingRequest: null,
      order: { status: APPROVED },
    });
  });
});

describe('one payment, one order', () => {
  it('a lost answer is not retried by the client; the operator retries under the same key', async () => {
    const keys: (string | null)[] = [];
    let lose = true;
    server.use(
      http.post(`${SERVICE_URL}/pedidos`, ({ request }) => {
        keys.push(request.headers.get(IDEMPOTENCY_HEADER));
        if (lose) return HttpResponse.error();
        return HttpResponse.json(orderRecord(), { status: 201 });
      }),
    );
    const store = saleStore({ items: ITEMS });
    await payWhole(store);
    await vi.waitFor(() => expect(settled(store)).toBe(true));
    expect(keys).toHaveLength(1);
    expect(keys[0]).toMatch(/^[\w-]{21}$/);
    expect(store.getState().payment).toMatchObject({
      status: 'waitingReversal',
      error: { outcomeUnknown: true },
    });

    lose = false;
    await store.dispatch(registerOrder());
    expect(keys).toEqual([keys[0], keys[0]]);
    expect(store.getState().payment.status).toBe('finished');
  });

  it('a refused order is a known outcome; a new payment after giving up is a new attempt', async () => {
    const keys: (string | null)[] = [];
    server.use(
      http.post(`${SERVICE_URL}/pedidos`, ({ request }) => {
        keys.push(request.headers.get(IDEMPOTENCY_HEADER));
        return HttpResponse.json({ message: 'Recusado', errors: [] }, { status: 400 });
      }),
    );
    const store = saleStore({ items: ITEMS });
    await payWhole(store);
    await vi.waitFor(() => expect(settled(store)).toBe(true));
    expect(store.getState().payment.error).toMatchObject({ outcomeUnknown: false });

    store.dispatch(setPaymentReversalStart());
    expect(store.getState().payment.idempotencyKey).toBeNull();
    await payWhole(store);
    await vi.waitFor(() => expect(keys).toHaveLength(2));
    expect(keys[1]).not.toBe(keys[0]);
  });
});

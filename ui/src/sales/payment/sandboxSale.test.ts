// Sales against the sandbox service in a process of its own: the orders these stores build are
// the ones the service accepts.
import { spawn, type ChildProcess } from 'node:child_process';
import { resolve } from 'node:path';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { PRODUCT_MODULE, TICKET_MODULE } from '../../app/home/saleModules';
import { setAppModeActive } from '../../app/appSlice';
import { setupStore } from '../../app/store';
import type { EventRecord } from '../../catalog/event/eventTypes';
import { setEventActive } from '../../catalog/event/eventSlice';
import type { Product } from '../../catalog/product/productTypes';
import type { Sector, SectorAvailability } from '../../catalog/ticket/ticketTypes';
import { ApiClient } from '../../core/api/ApiClient';
import { logIn } from '../../core/auth/authSlice';
import {
  addCouponCart,
  clearCart,
  updateDiscountCart,
  updateProductCart,
  updateTicketCart,
} from '../cart/cartSlice';
import {
  clearCheckout,
  refreshOrder,
  selectPaymentMethods,
  setPaymentAmountTotal,
  setPaymentSale,
} from './paymentSlice';

installFakeHost();

// Tests run from the UI package directory.
const SANDBOX_DIR = resolve(process.cwd(), '..', 'tools', 'sandbox-service');
let sandbox: ChildProcess | null = null;
let origin = '';
const defaultBaseUrl = ApiClient.defaults.baseURL;

beforeAll(async () => {
  sandbox = spawn(
    process.execPath,
    ['--import', 'tsx', 'src/main.ts', '--host', '127.0.0.1', '--port', '0', '--pix-delay', '0'],
    { cwd: SANDBOX_DIR, stdio: ['ignore', 'pipe', 'inherit'] },
  );
  origin = await new Promise<string>((resolve, reject) => {
    let output = '';
    sandbox!.stdout!.on('data', (chunk: Buffer) => {
      output += chunk.toString();
      const match = /listening on (http:\/\/\S+)/.exec(output);
      if (match) resolve(match[1]);
    });
    sandbox!.once('exit', (code) => reject(new Error(`sandbox exited with ${code}`)));
  });
  ApiClient.defaults.baseURL = `${origin}/v2/pdv`;
}, 60_000);

afterAll(() => {
  ApiClient.defaults.baseURL = defaultBaseUrl;
  sandbox?.kill('SIGTERM');
});

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

async function admin(method: string, path: string): Promise<unknown> {
  const answer = await fetch(`${origin}/__admin${path}`, { method });
  return answer.json();
}

/** Logged in at the sandbox with the event and sale module active. */
async function sellingAs(usuario: string, senha: string, eventId: number, module = TICKET_MODULE) {
  await admin('POST', '/reset');
  const store = setupStore();
  await store.dispatch(logIn({ username: usuario, password: senha }));
  // The module first: choosing the event then takes it as the remembered one.
  await store.dispatch(setAppModeActive(module));
  const { data: events } = await ApiClient.get<EventRecord[]>('/eventos');
  await store.dispatch(setEventActive(events.find((event) => event.id === eventId)!));
  // Let the event listener settle on it.
  await new Promise((settle) => setTimeout(settle, 50));
  expect(store.getState().app.appMode?.id).toBe(module.id);
  return store;
}

type Store = Awaited<ReturnType<typeof sellingAs>>;

async function payWith(store: Store, type: string) {
  expect(setPaymentSale.fulfilled.match(await store.dispatch(setPaymentSale()))).toBe(true);
  const method = selectPaymentMethods(store.getState()).find((m) => m.type === type);
  await store.dispatch(setPaymentAmountTotal({ method, installments: 1, isPaid: true }));
  await vi.waitFor(() =>
    expect(
      ['finished', 'waitingReversal'],
      JSON.stringify(store.getState().payment.error),
    ).toContain(store.getState().payment.status),
  );
  expect(store.getState().payment.error).toBeNull();
}

describe('sales at the sandbox', { timeout: 60_000 }, () => {
  it('tickets under an event session: a chair, two free seats and a coupon', async () => {
    const store = await sellingAs('bilheteria', 'bilheteria123', 102);
    const { data: sectors } = await ApiClient.get<Sector[]>('/eventos/102/ingressos/setores');
    const session = store
      .getState()
      .event.activeEvent!.sessaoList!.find((s) => s.hash === 't102-amanha')!;
    const [plateia, frisas] = [1021, 1022].map((id) => ({
      ...sectors.find((s) => s.id === id)!,
      session,
    }));
    const seats = async (sector: Sector) =>
      (
        await ApiClient.get<SectorAvailability>(`/eventos/102/ingressos/setores/${sector.id}`, {
          params: { sessao: session.hash },
        })
      ).data;
    const frisa = await seats(frisas);
    const free = await seats(plateia);
    await store.dispatch(
      updateTicketCart({
        sector: frisas,
        place: frisa.cadeiraList![0],
        tickets: [{ type: frisa.tipoingressoList![0], quantity: 1 }],
      }),
    );
    await store.dispatch(
      updateTicketCart({
        sector: plateia,
        tickets: free.tipoingressoList!.map((type) => ({ type, quantity: 1 })),
      }),
    );
    expect((await store.dispatch(addCouponCart({ code: 'DESC10' }))).payload).toMatchObject({
      code: 'DESC10',
    });

    await payWith(store, 'cash');
    const { order } = store.getState().payment;
    expect(order).toMatchObject({
      status: { codigo: 'aprovado' },
      quantidade_ingresso: 3,
      evento: { id: 102 },
    });
    const received = (await admin('GET', '/order-requests')) as {
      answer: number;
      body: { cupom?: string };
    }[];
    expect(received).toHaveLength(1);
    expect(received[0]).toMatchObject({ answer: 201, body: { cupom: 'DESC10' } });

    await store.dispatch(clearCheckout());
    expect(store.getState().cart.items).toEqual([]);
  });

  it('products by credit card: the card fee on the items before the discount covers the total', async () => {
    const store = await sellingAs('bilheteria', 'bilheteria123', 101, PRODUCT_MODULE);
    const { data: products } = await ApiClient.get<Product[]>('/eventos/101/produtos');
    const stocked = products.filter((p) => p.estoque > 2).slice(0, 2);
    for (const product of stocked)
      await store.dispatch(updateProductCart({ product, quantity: 2 }));
    store.dispatch(updateDiscountCart(3));
    await payWith(store, 'creditcard');
    expect(store.getState().payment.status).toBe('finished');
    expect(store.getState().payment.order?.voucherList).toHaveLength(4);
  });

  it('an instant transfer paid at the service: once refreshed, ending the checkout empties the cart', async () => {
    const store = await sellingAs('bar', 'bar123', 105, PRODUCT_MODULE);
    const { data: products } = await ApiClient.get<Product[]>('/eventos/105/produtos');
    await store.dispatch(
      updateProductCart({ product: products.find((p) => p.estoque > 1)!, quantity: 1 }),
    );
    await payWith(store, 'pix');
    const pending = store.getState().payment.order!;
    expect(pending.status.codigo).toBe('aguardando');

    await store.dispatch(refreshOrder());
    expect(store.getState().payment.order).toBe(pending);
    await admin('POST', `/orders/${pending.id}/pay`);
    await store.dispatch(refreshOrder());
    expect(store.getState().payment).toMatchObject({
      status: 'ready',
      order: { status: { codigo: 'aprovado' } },
    });
    expect(store.getState().payment.order?.voucherList).toHaveLength(1);

    await store.dispatch(clearCheckout());
    expect(store.getState().cart.items).toEqual([]);
    store.dispatch(clearCart());
  });
});

import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { TICKET_MODULE } from '../../app/home/saleModules';
import { setupStore, type RootState } from '../../app/store';
import { logIn, logOut } from '../../core/auth/authSlice';
import { printJob } from '../../printer/printerSlice';
import type { JsonValue } from '../../native';
import type { OrderRecord } from '../order/orderTypes';
import { orderRecord, WAITING } from '../testing/orderFixtures';
import { cancelOrder, refreshOrder, registerOrder } from '../payment/paymentSlice';
import { setJournalAccount } from './journalSlice';

const host = installFakeHost(() => new FakeHost({ print: () => 'OK' }));
const server = startServiceServer();

const PRINTER = {
  id: 'p1',
  name: 'Balcão',
  model: 'bematech-mp4200',
  connectionType: 'ethernet' as const,
  connectionAddress: '127.0.0.1',
  paperWidth: 80,
};

const ORDER = orderRecord({
  id: 77,
  numero: 5001,
  valor_total: 40,
  pontovenda: { id: 7001, nome: 'Bilheteria Principal' },
  ticketList: [{ numero: 1, codigo: 'T1', evento: { nome: 'Show' } }],
  cadastro: { celular: null, cpf_cnpj: '12345678901' },
});

function journalStore(account = 'bilheteria') {
  const store = setupStore({
    app: {
      ...setupStore().getState().app,
      appMode: TICKET_MODULE,
    },
    printer: { status: 'ready', error: null, settings: null, printers: [PRINTER] },
  } as Partial<RootState>);
  store.dispatch(setJournalAccount(account));
  return store;
}

/** The registration's outcome, as the payment store completes it. */
const registered = (order: OrderRecord) =>
  registerOrder.fulfilled(order as Parameters<typeof registerOrder.fulfilled>[0], 'r1');

const stored = (account = 'bilheteria') => host().journals.get(account) ?? [];
const ticketJob = (reprint: boolean) => ({
  action: 'printTicket' as const,
  payload: {
    ...ORDER,
    ticketList: [{ numero: 1, codigo: 'T1', ...(reprint ? { reimpressao: 'sim' } : {}) }],
  } as unknown as JsonValue,
});

describe('sales journal listeners', () => {
  it('follows a sale from its registration to its reprint, keeping no buyer data', async () => {
    const store = journalStore();
    store.dispatch(registered(ORDER));
    // Sent in the same turn as the registration: before any print can start.
    expect(host().callsOf('journal_record')).toHaveLength(1);
    await expect.poll(() => stored()).toHaveLength(1);
    expect(stored()[0]).toMatchObject({
      id: 77,
      numero: 5001,
      module: 'ticket',
      total: 40,
      paymentMethod: 'Dinheiro',
      pointOfSale: 'Bilheteria Principal',
      event: 'Do serviço',
      status: 'paid',
      printedAt: null,
      reprints: 0,
    });
    expect(JSON.stringify(stored())).not.toContain('12345678901');

    await store.dispatch(printJob({ job: ticketJob(false) }));
    await expect.poll(() => stored()[0].printedAt).toEqual(expect.any(Number));
    const firstPrint = stored()[0].printedAt;

    for (const count of [1, 2]) {
      await store.dispatch(printJob({ job: ticketJob(true) }));
      await expect.poll(() => stored()[0].reprints).toBe(count);
    }
    expect(stored()[0].printedAt).toBe(firstPrint);
    expect(store.getState().journal.entries[0]).toMatchObject({ reprints: 2 });
  });

  it('records a pending payment, its arrival and a cancellation', async () => {
    const store = journalStore();
    const pending = { ...ORDER, id: 78, status: WAITING, pagamento: { tipo: 'pix' } };
    store.dispatch(registered(pending));
    await expect.poll(() => stored()[0]?.status).toBe('pending');
    expect(stored()[0].paymentType).toBe('pix');

    store.dispatch(refreshOrder.fulfilled({ ...pending, status: ORDER.status }, 'r2'));
    await expect.poll(() => stored()[0].status).toBe('paid');

    store.dispatch(cancelOrder.fulfilled(78, 'r3'));
    await expect.poll(() => stored()[0].status).toBe('cancelled');
  });

  it('shows each login only its own sales and nothing after a logout', async () => {
    host().journals.set('bilheteria', [{ id: 1, time: 1, status: 'paid' }]);
    host().journals.set('caixa', [{ id: 2, time: 2, status: 'paid' }]);
    server.use(
      http.post(`${SERVICE_URL}/oauth/token`, () =>
        HttpResponse.json({
          access_token: 'a',
          refresh_token: 'r',
          client_id: 'c',
          expires_in: 3600,
          user: { name: 'Caixa' },
        }),
      ),
    );
    const store = journalStore('bilheteria');
    await store.dispatch(logIn({ username: 'caixa', password: 'x' }));
    await expect.poll(() => store.getState().journal.entries.map((e) => e.id)).toEqual([2]);
    expect(store.getState().journal.account).toBe('caixa');

    store.dispatch(registered({ ...ORDER, id: 3 }));
    await expect.poll(() => stored('caixa')).toHaveLength(2);
    expect(stored('bilheteria')).toHaveLength(1);

    await store.dispatch(logOut());
    expect(store.getState().journal).toMatchObject({ account: null, entries: [] });
  });
});

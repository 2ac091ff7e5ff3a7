import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { TICKET_MODULE } from '../../app/home/saleModules';
import { setupStore, type RootState } from '../../app/store';
import { logIn, logOut } from '../../core/auth/authSlice';
import { addPrinter, printJob } from '../../printer/printerSlice';
import type { JsonValue } from '../../native';
import type { OrderRecord } from '../order/orderTypes';
import { IDEMPOTENCY_HEADER } from '../order/OrderService';
import { orderRecord, payWhole, settled, WAITING } from '../testing/orderFixtures';
import { product, saleStore } from '../testing/salesFixtures';
import { cancelOrder, refreshOrder, setPaymentReversalStart } from '../payment/paymentSlice';
import { recordJournalEntry, resolveJournalSales, setJournalAccount } from './journalSlice';
import { orderMembersOf, type JournalEntry } from './journalTypes';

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

/** The row of a sale the service answered, under a key of its own. */
const registered = (order: OrderRecord) =>
  recordJournalEntry({
    module: 'ticket',
    time: Date.now(),
    printedAt: null,
    reprints: 0,
    ...orderMembersOf(order, `key-${String(order.id)}`),
  });

const stored = (account = 'bilheteria') => host().ledgers.get(account) ?? [];
const ticketJob = (reprint: boolean) => ({
  action: 'printTicket' as const,
  payload: {
    ...ORDER,
    ticketList: [{ numero: 1, codigo: 'T1', ...(reprint ? { reimpressao: 'sim' } : {}) }],
  } as unknown as JsonValue,
});

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

/** The bar's sale of two waters, paid in cash, its order answered as `answer` says. */
async function barSale(answer: (key: string | null) => Response | Promise<Response>) {
  const seen: { key: string | null; journalled: Record<string, JsonValue>[] }[] = [];
  server.use(
    http.post(`${SERVICE_URL}/pedidos`, ({ request }) => {
      const key = request.headers.get(IDEMPOTENCY_HEADER);
      seen.push({ key, journalled: structuredClone(stored('caixa')) });
      return answer(key);
    }),
  );
  const store = saleStore({
    module: 'product',
    items: [{ product: { ...product(7, 5), nome: 'Água mineral 500 ml' }, quantity: 2 }],
  });
  await payWhole(store);
  await expect.poll(() => settled(store)).toBe(true);
  return { store, seen };
}

const voucherOrder = orderRecord({ id: 77, numero: 5001, valor_total: 10, voucherList: [] });

describe('sales ledger listeners', () => {
  it('journals a registration before its request leaves, then its order, and its prints', async () => {
    const { store, seen } = await barSale(() => HttpResponse.json(voucherOrder, { status: 201 }));
    // On disk before the request left: its key, its request and its lines.
    expect(seen).toHaveLength(1);
    expect(seen[0].journalled).toEqual([
      expect.objectContaining({
        key: seen[0].key,
        id: seen[0].key,
        status: 'registering',
        total: 10,
        paymentMethod: 'Dinheiro',
        items: [{ name: 'Água mineral 500 ml', quantity: 2 }],
        request: expect.objectContaining({ produtoList: [{ id: 7, quantidade: 2 }] }),
      }),
    ]);
    // The answer turned it into the order: the request is gone with the buyer's document.
    expect(stored('caixa')).toEqual([
      expect.objectContaining({
        id: 77,
        numero: 5001,
        status: 'paid',
        key: seen[0].key,
      }),
    ]);
    expect(stored('caixa')[0]).not.toHaveProperty('request');
    expect(store.getState().payment.status).toBe('finished');

    // The host records the print and each reprint and answers the row with the outcome.
    await store.dispatch(addPrinter({ ...PRINTER, paperWidth: 80 as const }));
    const ledger = (reprint: boolean) => ({ account: 'caixa', key: seen[0].key!, reprint });
    await store.dispatch(printJob({ job: ticketJob(false), extras: { ledger: ledger(false) } }));
    await expect
      .poll(() => store.getState().journal.entries[0]?.printedAt)
      .toEqual(expect.any(Number));
    const firstPrint = stored('caixa')[0].printedAt;
    for (const count of [1, 2]) {
      await store.dispatch(printJob({ job: ticketJob(true), extras: { ledger: ledger(true) } }));
      await expect.poll(() => store.getState().journal.entries[0]?.reprints).toBe(count);
    }
    expect(stored('caixa')[0].printedAt).toBe(firstPrint);
    // Never read back nor checked apart: the print's own answer carried the row.
    expect(host().callsOf('ledger_entry')).toEqual([]);
    expect(host().callsOf('ledger_status')).toEqual([]);
  });

  it('keeps in the store only the sales that need the operator and the sale in hand', async () => {
    const store = journalStore('caixa');
    const sale = (key: string, change: Partial<JournalEntry> = {}) =>
      store.dispatch(
        recordJournalEntry({ key, status: 'registering', time: Date.now(), ...change }),
      );
    await sale('printed');
    await store.dispatch(recordJournalEntry({ key: 'printed', status: 'paid', printedAt: 1 }));
    await sale('unprinted');
    await store.dispatch(recordJournalEntry({ key: 'unprinted', status: 'paid' }));
    await sale('in-hand');
    // The printed sale left with the next one; the unprinted one waits for the operator.
    expect(
      store
        .getState()
        .journal.entries.map((entry) => entry.key)
        .sort(),
    ).toEqual(['in-hand', 'unprinted']);
  });

  it.each<[string, () => Response]>([
    ['a null body', () => HttpResponse.json(null, { status: 200 })],
    ['an empty body', () => new HttpResponse('', { status: 200 })],
    ['a record without id', () => HttpResponse.json({ numero: 1 }, { status: 201 })],
    ['a lost connection', () => HttpResponse.error()],
  ])(
    '%s is an unknown outcome that the next sending under the key resolves',
    async (_name, first) => {
      let made = 0;
      const { store, seen } = await barSale(() =>
        made++ === 0 ? first() : HttpResponse.json(voucherOrder, { status: 201 }),
      );
      expect(store.getState().payment).toMatchObject({
        status: 'waitingReversal',
        order: null,
        error: expect.objectContaining({ outcomeUnknown: true }),
      });
      expect(stored('caixa')[0]).toMatchObject({ status: 'registering' });

      // "Cancelar venda": the attempt stays and is sent again at once, under its own key.
      store.dispatch(setPaymentReversalStart());
      await expect.poll(() => stored('caixa')[0]?.status).toBe('paid');
      expect(seen.map((request) => request.key)).toEqual([seen[0].key, seen[0].key]);
      expect(store.getState().journal.entries).toEqual([
        expect.objectContaining({ id: 77, status: 'paid' }),
      ]);
      // Not printed: the ledger holds no print time.
      expect(store.getState().journal.entries[0].printedAt).toBeUndefined();
    },
  );

  it('a refusal of the service closes the attempt with its text', async () => {
    const { store } = await barSale(() =>
      HttpResponse.json({ message: 'Produto sem estoque.' }, { status: 400 }),
    );
    await expect.poll(() => stored('caixa')[0]?.status).toBe('refused');
    expect(stored('caixa')[0]).toMatchObject({ refusal: 'Produto sem estoque.' });
    expect(stored('caixa')[0]).not.toHaveProperty('request');
    await store.dispatch(resolveJournalSales({}));
    expect(stored('caixa')[0].status).toBe('refused');
  });

  it('no registration leaves while the ledger cannot be written', async () => {
    host().ledgerWritable = false;
    const { store, seen } = await barSale(() => HttpResponse.json(voucherOrder, { status: 201 }));
    expect(seen).toHaveLength(0);
    expect(store.getState().payment.error).toMatchObject({
      message: 'O registro das vendas deste terminal não pôde ser gravado: o disco está cheio.',
    });
    expect(store.getState().journal.writeError).toMatch(/o disco está cheio/);
  });

  it('records a pending payment, its arrival and a cancellation', async () => {
    const store = journalStore();
    const pending = { ...ORDER, id: 78, status: WAITING, pagamento: { tipo: 'pix' } };
    await store.dispatch(registered(pending));
    await expect.poll(() => stored()[0]?.status).toBe('pending');
    expect(stored()[0].paymentType).toBe('pix');

    store.dispatch(refreshOrder.fulfilled({ ...pending, status: ORDER.status }, 'r2'));
    await expect.poll(() => stored()[0].status).toBe('paid');

    store.dispatch(cancelOrder.fulfilled(78, 'r3'));
    await expect.poll(() => stored()[0].status).toBe('cancelled');
  });

  it('shows each login only its own sales and nothing after a logout', async () => {
    host().ledgers.set('bilheteria', [{ key: 'k1', id: 1, time: 1, status: 'paid' }]);
    host().ledgers.set('caixa', [{ key: 'k2', id: 2, time: 2, status: 'paid' }]);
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

    await store.dispatch(registered({ ...ORDER, id: 3 }));
    await expect.poll(() => stored('caixa')).toHaveLength(2);
    expect(stored('bilheteria')).toHaveLength(1);

    await store.dispatch(logOut());
    expect(store.getState().journal).toMatchObject({ account: null, entries: [] });
  });
});

import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeHost, printDocumentOf } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { setupStore, type RootState } from '../../app/store';
import { loadJournal, setJournalAccount } from '../../sales/journal/journalSlice';
import { orderRecord } from '../../sales/testing/orderFixtures';
import { printSale } from './printSale';
import { selectSalePrint } from './salePrintStatus';

const REFUSED = 'refused before sending';

/** The printer's answers in turn, each given when the test lets it go. */
let answers: { text: string; release: Promise<void> }[] = [];
const host = installFakeHost(
  () =>
    new FakeHost({
      print: async () => {
        const next = answers.shift();
        if (!next) return 'OK';
        await next.release;
        // A refusal before any byte left (its status said paper out): the row stays as it was.
        if (next.text === REFUSED) throw 'A impressora está sem papel.';
        return next.text;
      },
    }),
);
const server = startServiceServer();

function held(text: string) {
  let release = () => {};
  answers.push({ text, release: new Promise<void>((resolve) => (release = resolve)) });
  return release;
}

const SALE = {
  key: 'k-9',
  id: 9,
  numero: 5009,
  module: 'product',
  time: Date.now(),
  total: 10,
  status: 'paid',
  printedAt: null,
  reprints: 0,
};

async function ledgerStore() {
  host().ledgers.set('bar', [structuredClone(SALE)]);
  const store = setupStore({
    printer: {
      status: 'ready',
      error: null,
      settings: null,
      printers: [
        {
          id: 'p1',
          name: 'Balcão',
          model: 'epson-tm-t20x',
          connectionType: 'ethernet',
          connectionAddress: '127.0.0.1',
          paperWidth: 80,
          openDrawer: true,
        },
      ],
    },
  } as Partial<RootState>);
  store.dispatch(setJournalAccount('bar'));
  await store.dispatch(loadJournal('bar'));
  return store;
}

const status = (store: Awaited<ReturnType<typeof ledgerStore>>) =>
  selectSalePrint('k-9')(store.getState());
const jobs = () =>
  host()
    .callsOf('print')
    .map((call) => printDocumentOf(call.args.payload));

beforeEach(() => {
  answers = [];
  vi.spyOn(console, 'error').mockImplementation(() => {});
  server.use(
    http.get(`${SERVICE_URL}/pedidos/9`, () =>
      HttpResponse.json(
        orderRecord({
          id: 9,
          voucherList: [{ numero: 1, codigo: 'V1', valor: 5, evento: { nome: 'Bar' } }],
        }),
      ),
    ),
  );
});

describe('the print of a sale', () => {
  it("is derived from the sale's ledger row and the prints in flight", async () => {
    const store = await ledgerStore();
    expect(status(store)).toMatchObject({ printing: false, printed: undefined, tried: false });

    const release = held('Impressora sem papel.');
    const first = store.dispatch(printSale({ key: 'k-9', reprint: false }));
    await vi.waitFor(() => expect(jobs()).toHaveLength(1));
    expect(status(store)).toMatchObject({ printing: true, printed: undefined });
    // A second press while it prints sends nothing.
    await store.dispatch(printSale({ key: 'k-9', reprint: false }));
    release();
    await first;
    expect(jobs()).toHaveLength(1);
    expect(jobs()[0].ledger).toEqual({ account: 'bar', key: 'k-9', reprint: false });
    expect(status(store)).toMatchObject({
      printing: false,
      printed: false,
      failure: 'Erro ao imprimir: Impressora sem papel.',
      entry: expect.objectContaining({ printState: 'failed' }),
    });

    await store.dispatch(printSale({ key: 'k-9', reprint: false }));
    expect(status(store)).toMatchObject({ printed: true, failure: null });
    expect(host().ledgers.get('bar')?.[0]).toMatchObject({ printState: 'printed' });
    // The row came with the print's answer: never read back, no check that rewrites.
    expect(host().callsOf('ledger_entry')).toEqual([]);
    expect(host().callsOf('ledger_status')).toEqual([]);
    // Printed, it no longer needs the operator.
    expect(store.getState().journal.entries).toEqual([]);
  });

  it.each([
    { case: 'the first print of a cash sale', before: [], cash: true, pulse: true },
    { case: 'a card sale', before: [], cash: false, pulse: undefined },
    { case: 'a retry after a failure', before: ['offline'], cash: true, pulse: undefined },
    {
      case: 'the first print that reached the printer',
      before: [REFUSED],
      cash: true,
      pulse: true,
    },
  ])('opens the drawer only on $case', async ({ before, cash, pulse }) => {
    const store = await ledgerStore();
    for (const text of before) {
      held(text)();
      await store.dispatch(printSale({ key: 'k-9', reprint: false, cashSale: cash }));
    }
    await store.dispatch(printSale({ key: 'k-9', reprint: false, cashSale: cash }));
    expect(jobs().at(-1)?.printer.openDrawer).toBe(pulse);
  });

  it('a sale whose row shows an earlier print never opens the drawer, even resumed', async () => {
    const store = await ledgerStore();
    host().ledgers.set('bar', [{ ...SALE, printState: 'failed', pagesTaken: 0, pagesTotal: 1 }]);
    await store.dispatch(loadJournal('bar'));
    await store.dispatch(printSale({ key: 'k-9', reprint: false, cashSale: true }));
    expect(jobs()[0].printer.openDrawer).toBeUndefined();
  });

  it('a ledger write that failed while printing raises the banner, the print stands', async () => {
    const store = await ledgerStore();
    host().ledgerWritable = false;
    await store.dispatch(printSale({ key: 'k-9', reprint: false }));
    expect(store.getState().journal.writeError).toBe(
      'O registro das vendas deste terminal não pôde ser gravado: o disco está cheio.',
    );
    expect(status(store)).toMatchObject({ printed: true });
  });
});

import { createHash } from 'node:crypto';
import { notifications } from '@mantine/notifications';
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it } from 'vitest';
import { FakeHost, printDocumentOf } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { setupStore, type RootState } from '../../app/store';
import { SessionStore } from '../../core/session/SessionStore';
import { APPROVED, orderRecord, WAITING } from '../testing/orderFixtures';
import { DaySalesScreen } from './DaySalesScreen';
import { loadJournal, setJournalAccount } from './journalSlice';
import type { JournalEntry } from './journalTypes';
import { UnprintedSalesNotice } from './UnprintedSalesNotice';

// The host's digest of "1234".
const DIGEST_1234 = createHash('sha256').update('1234').digest('hex');

const host = installFakeHost(
  () =>
    new FakeHost({
      print: () => 'OK',
      calc_sha256: ({ payload }) => createHash('sha256').update(String(payload)).digest('hex'),
    }),
);
const server = startServiceServer();

const today = (hour: number) => new Date(new Date().setHours(hour, 5, 0, 0)).getTime();
const entry = (overrides: Partial<JournalEntry>): JournalEntry => ({
  key: `key-${String(overrides.id ?? 1)}`,
  id: 1,
  numero: 5001,
  module: 'product',
  time: today(10),
  total: 10,
  paymentMethod: 'Dinheiro',
  status: 'paid',
  printedAt: null,
  reprints: 0,
  ...overrides,
});

const vouchers = [
  { numero: 1, codigo: 'V1', valor: 5, evento: { nome: 'Bar' } },
  { numero: 2, codigo: 'V2', valor: 5, evento: { nome: 'Bar' } },
];

let orderStatus = APPROVED;
let reprints = 0;
let cancels: unknown[] = [];

beforeEach(() => {
  notifications.clean();
  SessionStore.sessionData = null;
  SessionStore.sessionStarted = false;
  orderStatus = APPROVED;
  reprints = 0;
  cancels = [];
  server.use(
    http.get(`${SERVICE_URL}/pedidos/:id`, ({ params }) =>
      HttpResponse.json(
        orderRecord({ id: Number(params.id), status: orderStatus, voucherList: vouchers }),
      ),
    ),
    http.post(`${SERVICE_URL}/pedidos/:id/reimpressao`, () => {
      reprints += 1;
      return HttpResponse.json({});
    }),
    http.patch(`${SERVICE_URL}/pedidos/:id`, async ({ request }) => {
      cancels.push(await request.json());
      return HttpResponse.json({});
    }),
  );
});

function renderScreen(entries: JournalEntry[], reprint = 'yesWithPIN') {
  host().ledgers.set('bar', structuredClone(entries) as never);
  const store = setupStore({
    auth: {
      status: 'logged',
      error: null,
      user: {
        name: 'Bar',
        permissions: { reprint },
        settings: { permission: { pin: DIGEST_1234 } },
      },
    },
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
        },
      ],
    },
  } as Partial<RootState>);
  store.dispatch(setJournalAccount('bar'));
  const view = renderWithProviders(<DaySalesScreen />, { store, route: '/sales/day' });
  return { ...view, typist: userEvent.setup() };
}

const printedJobs = () =>
  host()
    .callsOf('print')
    .map((call) => printDocumentOf(call.args.payload).job);
const row = (numero: number) => screen.findByRole('row', { name: `Pedido ${numero}` });

describe('"Vendas do dia"', { timeout: 30_000 }, () => {
  it("lists today's sales and older unprinted ones, newest first, with the day's totals", async () => {
    renderScreen([
      entry({ id: 1, numero: 5001, time: today(9), total: 10 }),
      entry({ id: 2, numero: 5002, time: today(11), total: 2.5, printedAt: 1, reprints: 2 }),
      entry({ id: 3, numero: 5003, time: today(10), paymentMethod: 'PIX', status: 'pending' }),
      entry({ id: 4, numero: 5004, time: today(12), status: 'cancelled', total: 99 }),
      // Of yesterday: one printed (not listed), one never printed (listed, with its date).
      entry({ id: 5, numero: 4998, time: today(10) - 24 * 3_600_000, printedAt: 1 }),
      entry({ id: 6, numero: 4999, time: today(10) - 24 * 3_600_000 }),
    ]);
    await row(5001);
    const numbers = screen
      .getAllByRole('row')
      .slice(1)
      .map((r) => within(r).getAllByRole('cell')[1].textContent);
    expect(numbers).toEqual(['5004', '5002', '5003', '5001', '4999']);
    const yesterday = new Date(today(10) - 24 * 3_600_000);
    const date = yesterday.toLocaleDateString('pt-BR', { day: '2-digit', month: '2-digit' });
    expect(within(await row(4999)).getByText(`${date} 10:05`)).toBeInTheDocument();
    expect(within(await row(5001)).getByText('Não impressa')).toBeInTheDocument();
    expect(within(await row(5002)).getByText('Reimpressa 2x')).toBeInTheDocument();
    expect(within(await row(5003)).getByText('Aguardando pagamento')).toBeInTheDocument();
    expect(within(await row(5004)).getByText('Cancelada')).toBeInTheDocument();
    const totals = screen.getByRole('region', { name: 'Totais por forma de pagamento' });
    expect(within(totals).getByText('Dinheiro (2 vendas)')).toBeInTheDocument();
    expect(within(totals).getByText('R$ 12,50')).toBeInTheDocument();
    expect(within(totals).queryByText(/PIX/)).toBeNull();
  });

  it('reads another of the last 30 days from the ledger, with its own totals', async () => {
    const yesterday = today(10) - 24 * 3_600_000;
    const { typist } = renderScreen([
      entry({ id: 1, numero: 5001, total: 10 }),
      entry({ id: 5, numero: 4998, time: yesterday, printedAt: 1, total: 7 }),
      entry({ id: 6, numero: 4997, time: yesterday - 60_000, printedAt: 1, paymentMethod: 'PIX' }),
      entry({ id: 7, numero: 4990, time: yesterday - 6 * 24 * 3_600_000, printedAt: 1 }),
    ]);
    await row(5001);
    await typist.click(screen.getByRole('textbox', { name: 'Dia' }));
    await typist.click(await screen.findByRole('option', { name: 'Ontem' }));
    await row(4998);
    expect(screen.queryByRole('row', { name: 'Pedido 5001' })).toBeNull();
    expect(screen.queryByRole('row', { name: 'Pedido 4990' })).toBeNull();
    const totals = screen.getByRole('region', { name: 'Totais por forma de pagamento' });
    expect(within(totals).getByText('Dinheiro (1 venda)')).toBeInTheDocument();
    expect(within(totals).getByText('PIX (1 venda)')).toBeInTheDocument();
    const days = host()
      .callsOf('ledger_day')
      .map((call) => Number(call.args.to) - Number(call.args.from));
    // Local days: 23 or 25 h across a change of summer time.
    expect(days.every((ms) => ms >= 23 * 3_600_000 && ms <= 25 * 3_600_000)).toBe(true);
  });

  it('prints a sale for the first time without PIN, then reprints it behind the PIN', async () => {
    const { typist } = renderScreen([entry({})]);
    await typist.click(await row(5001));
    await typist.click(await screen.findByRole('button', { name: 'Imprimir' }));
    await waitFor(() => expect(printedJobs()).toHaveLength(1));
    expect(
      printedJobs()[0].payload.voucherList.map((v: { reimpressao?: string }) => v.reimpressao),
    ).toEqual([undefined, undefined]);
    await screen.findByRole('button', { name: 'Reimprimir voucher' });
    expect(host().ledgers.get('bar')?.[0].printedAt).toEqual(expect.any(Number));

    await typist.click(screen.getByRole('button', { name: 'Reimprimir voucher' }));
    await typist.type(await screen.findByLabelText('PIN'), '1234');
    await waitFor(() => expect(printedJobs()).toHaveLength(2));
    expect(
      printedJobs()[1].payload.voucherList.map((v: { reimpressao?: string }) => v.reimpressao),
    ).toEqual(['sim', 'sim']);
    await waitFor(() => expect(reprints).toBe(1));
    await screen.findByText('Impressão: Reimpressa 1x');
  });

  it("an older sale printed from today's list stays on it, with its reprint", async () => {
    const { typist } = renderScreen([
      entry({ id: 6, numero: 4999, time: today(10) - 24 * 3_600_000 }),
    ]);
    await typist.click(await row(4999));
    await typist.click(await screen.findByRole('button', { name: 'Imprimir' }));
    await screen.findByRole('button', { name: 'Reimprimir voucher' });
    await typist.keyboard('{Escape}');
    expect(within(await row(4999)).getByText('Impressa')).toBeInTheDocument();
  });

  it('goes on with a cut print from the first page not known out; all pages only as a reprint', async () => {
    const sent = () =>
      host()
        .callsOf('print')
        .map((call) => printDocumentOf(call.args.payload));
    const { typist } = renderScreen([
      entry({
        id: 1,
        numero: 5001,
        printState: 'failed',
        pagesTaken: 5,
        pagesPrinted: 5,
        pagesTotal: 20,
      }),
      entry({
        id: 2,
        numero: 5002,
        printState: 'printing',
        pagesTaken: 1,
        pagesPrinted: 0,
        pagesTotal: 3,
      }),
      entry({
        id: 3,
        numero: 5003,
        printState: 'failed',
        pagesTaken: 8,
        pagesPrinted: 0,
        pagesTotal: 20,
      }),
    ]);
    expect(within(await row(5001)).getByText('Impressa 5 de 20')).toBeInTheDocument();
    expect(within(await row(5002)).getByText('Impressão interrompida')).toBeInTheDocument();
    expect(within(await row(5003)).getByText('Impressão interrompida')).toBeInTheDocument();

    // The printer confirmed 5 pages: the other 15 print as the first print.
    await typist.click(await row(5001));
    await screen.findByText('A impressora imprimiu 5 de 20 páginas.');
    expect(screen.getByRole('button', { name: 'Reimprimir todas (2ª via)' })).toBeInTheDocument();
    await typist.click(screen.getByRole('button', { name: 'Imprimir as 15 páginas que faltam' }));
    await waitFor(() => expect(sent()).toHaveLength(1));
    expect(sent()[0]).toMatchObject({ firstPage: 6, ledger: { key: 'key-1', reprint: false } });
    expect(sent()[0].job.payload.voucherList[0].reimpressao).toBeUndefined();

    // Cut by a kill: pages on their way may have printed, or not; the operator checks the paper,
    // the first page not known to be out is suggested.
    await typist.keyboard('{Escape}');
    await typist.click(await row(5002));
    await screen.findByText(/A impressão foi interrompida/);
    await screen.findByText(/A impressora recebeu ao menos 1 de 3 páginas/);
    const first = screen.getByLabelText('Primeira página a imprimir');
    expect(first).toHaveValue('1');
    await typist.clear(first);
    await typist.type(first, '3');
    await typist.click(screen.getByRole('button', { name: 'Imprimir a página 3' }));
    await waitFor(() => expect(sent()).toHaveLength(2));
    expect(sent()[1]).toMatchObject({ firstPage: 3, ledger: { key: 'key-2', reprint: false } });

    // A printer that took 8 pages and confirmed none (it lost its power, say): never skipped.
    await typist.keyboard('{Escape}');
    await typist.click(await row(5003));
    await screen.findByText(/A impressora recebeu 8 de 20 páginas, mas não confirmou/);
    expect(screen.getByLabelText('Primeira página a imprimir')).toHaveValue('1');
    expect(screen.queryByRole('button', { name: /páginas que faltam/ })).toBeNull();
    await typist.click(screen.getByRole('button', { name: 'Imprimir da página 1 à 20' }));
    await waitFor(() => expect(sent()).toHaveLength(3));
    expect(sent()[2]).toMatchObject({ ledger: { key: 'key-3', reprint: false } });
  });

  it('verifies a pending instant transfer, then prints it once paid; or cancels it', async () => {
    orderStatus = WAITING;
    const { typist } = renderScreen([
      entry({ id: 7, numero: 5007, status: 'pending', paymentType: 'pix' }),
      entry({ id: 8, numero: 5008, status: 'pending', paymentType: 'pix' }),
    ]);
    await typist.click(await row(5007));
    await typist.click(await screen.findByRole('button', { name: 'Verificar pagamento' }));
    await screen.findByText('O pagamento ainda não foi confirmado!');
    orderStatus = APPROVED;
    await typist.click(screen.getByRole('button', { name: 'Verificar pagamento' }));
    // Found paid: it prints at once, as the sale result view would, and the host notes it.
    await waitFor(() => expect(host().callsOf('print')).toHaveLength(1));
    const job = printDocumentOf(host().callsOf('print')[0].args.payload) as {
      ledger: unknown;
    };
    expect(job.ledger).toEqual({ account: 'bar', key: 'key-7', reprint: false });
    await waitFor(() =>
      expect(
        host()
          .ledgers.get('bar')
          ?.find((e) => e.id === 7),
      ).toMatchObject({
        status: 'paid',
        printedAt: expect.any(Number),
      }),
    );

    await typist.keyboard('{Escape}');
    await typist.click(await row(5008));
    await typist.click(await screen.findByRole('button', { name: 'Cancelar venda' }));
    await typist.click(await screen.findByRole('button', { name: 'Confirmar' }));
    await waitFor(() =>
      expect(cancels).toEqual([
        { status: 'estornado', motivo: { id: 3, description: 'Desistência' } },
      ]),
    );
    await screen.findByText('Situação: Cancelada');
  });
});

describe('unprinted sales notice', { timeout: 30_000 }, () => {
  it("shows while a paid sale never printed, and opens the day's sales", async () => {
    const store = setupStore();
    store.dispatch(setJournalAccount('bar'));
    const { router, typist } = {
      ...renderWithProviders(<UnprintedSalesNotice />, { store, otherRoutes: ['/sales/day'] }),
      typist: userEvent.setup(),
    };
    expect(screen.queryByText('Há vendas pagas que não foram impressas.')).toBeNull();
    host().ledgers.set('bar', [entry({ status: 'pending' }), entry({ id: 2 })] as never);
    await store.dispatch(loadJournal('bar'));
    await screen.findByText('Há vendas pagas que não foram impressas.');
    await typist.click(screen.getByRole('button', { name: 'Ver vendas' }));
    expect(router.state.location.pathname).toBe('/sales/day');
  });
});

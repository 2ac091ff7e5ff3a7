import { createHash } from 'node:crypto';
import { notifications } from '@mantine/notifications';
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeHost, printDocumentOf } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { setupStore, type RootState } from '../../app/store';
import { SessionStore } from '../../core/session/SessionStore';
import { DaySalesScreen } from '../journal/DaySalesScreen';
import { setJournalAccount } from '../journal/journalSlice';
import type { JournalEntry } from '../journal/journalTypes';
import { APPROVED, orderRecord } from '../testing/orderFixtures';

const DIGEST_1234 = createHash('sha256').update('1234').digest('hex');

const host = installFakeHost(
  () =>
    new FakeHost({
      print: () => 'OK',
      open_drawer: () => 'OK',
      calc_sha256: ({ payload }) => createHash('sha256').update(String(payload)).digest('hex'),
    }),
);
const server = startServiceServer();

// Three tickets of a cash sale of R$ 186,00: two at 60 and one at 60 plus R$ 2,00 fee each.
const tickets = ['AAA111', 'BBB222', 'CCC333'].map((codigo, index) => ({
  numero: index + 1,
  codigo,
  valor: 60,
  evento: { nome: 'Festival' },
  tipoingresso: { nome: 'Meia-entrada', tipo: 'meia' },
}));

const sale = (overrides: Partial<JournalEntry> = {}): JournalEntry => ({
  key: `key-${String(overrides.id ?? 7)}`,
  id: 7,
  numero: 100007,
  module: 'ticket',
  time: Date.now(),
  total: 186,
  paymentMethod: 'Dinheiro',
  status: 'paid',
  printedAt: 1,
  reprints: 0,
  codes: tickets.map((t) => t.codigo),
  ...overrides,
});

let partialBodies: unknown[] = [];
let wholeBodies: unknown[] = [];
let partialAnswer: { status: number; body: Record<string, unknown> } = {
  status: 200,
  body: { valor_estornado: 62 },
};

beforeEach(() => {
  notifications.clean();
  SessionStore.sessionData = null;
  SessionStore.sessionStarted = false;
  partialBodies = [];
  wholeBodies = [];
  partialAnswer = { status: 200, body: { valor_estornado: 62 } };
  server.use(
    http.get(`${SERVICE_URL}/pedidos/:id`, ({ params }) =>
      HttpResponse.json(
        orderRecord({
          id: Number(params.id),
          numero: 100007,
          status: APPROVED,
          valor_total: 186,
          formapagamento: { nome: 'Dinheiro', tipo: 'cash' },
          ticketList: tickets,
        }),
      ),
    ),
    http.post(`${SERVICE_URL}/pedidos/:id/estorno`, async ({ request }) => {
      partialBodies.push(await request.json());
      return HttpResponse.json(partialAnswer.body, { status: partialAnswer.status });
    }),
    http.post(`${SERVICE_URL}/pedidos/:id/reimpressao`, () => HttpResponse.json({})),
    http.patch(`${SERVICE_URL}/pedidos/:id`, async ({ request }) => {
      wholeBodies.push(await request.json());
      return HttpResponse.json({});
    }),
  );
});

function renderSales(orderRefund: string | undefined, entries: JournalEntry[] = [sale()]) {
  host().ledgers.set('caixa', structuredClone(entries) as never);
  const store = setupStore({
    auth: {
      status: 'logged',
      error: null,
      user: {
        name: 'Ana Caixa',
        pontovenda: { id: 7002, nome: 'Caixa 2' },
        permissions: { reprint: 'yes', ...(orderRefund ? { orderRefund } : {}) },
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
          openDrawer: true,
        },
      ],
    },
  } as Partial<RootState>);
  store.dispatch(setJournalAccount('caixa'));
  renderWithProviders(<DaySalesScreen />, { store, route: '/sales/day' });
  return userEvent.setup();
}

const openSale = async (typist: ReturnType<typeof userEvent.setup>) =>
  typist.click(await screen.findByRole('row', { name: 'Pedido 100007' }));

const receipts = () =>
  host()
    .callsOf('print')
    .map((call) => printDocumentOf(call.args.payload).job)
    .filter((job) => job.action === 'printRefund');

async function chooseReason(typist: ReturnType<typeof userEvent.setup>, reason: string) {
  await typist.click(await screen.findByRole('radio', { name: reason }));
}

describe('"Estornar venda"', { timeout: 30_000 }, () => {
  it.each([
    ['yes', true],
    ['yesWithPIN', true],
    ['no', false],
    [undefined, false],
  ])('permission %s shows the button: %s', async (permission, shown) => {
    const typist = renderSales(permission);
    await openSale(typist);
    await screen.findByText('Situação: Paga');
    expect(screen.queryByRole('button', { name: 'Estornar venda' }) !== null).toBe(shown);
  });

  it('refunds one ticket behind the PIN: confirmation, drawer, receipt, money back', async () => {
    const typist = renderSales('yesWithPIN');
    await openSale(typist);
    await typist.click(await screen.findByRole('button', { name: 'Estornar venda' }));
    await typist.type(await screen.findByLabelText('PIN'), '4321');
    expect(await screen.findByText('O PIN informado é inválido!')).toBeInTheDocument();
    await typist.clear(screen.getByLabelText('PIN'));
    await typist.type(screen.getByLabelText('PIN'), '1234');

    // Every item is chosen at first; the operator keeps only the first.
    const boxes = await screen.findAllByRole('checkbox');
    expect(boxes.map((box) => (box as HTMLInputElement).checked)).toEqual([true, true, true]);
    await typist.click(boxes[1]);
    await typist.click(boxes[2]);
    const next = screen.getByRole('button', { name: 'Continuar' });
    expect(next).toBeDisabled();
    await chooseReason(typist, 'Outro');
    expect(next).toBeDisabled();
    await typist.type(screen.getByLabelText('Descreva o motivo'), 'Comprou o setor errado');
    await typist.click(next);

    expect(await screen.findByText('Estornar R$ 62,00 de 1 item?')).toBeInTheDocument();
    const list = screen.getByRole('list', { name: 'Itens a estornar' });
    expect(within(list).getByText(/AAA111/)).toBeInTheDocument();
    await typist.click(screen.getByRole('button', { name: 'Confirmar estorno' }));

    expect(await screen.findByText('Devolva R$ 62,00 ao cliente.')).toBeInTheDocument();
    expect(partialBodies).toEqual([{ itens: ['AAA111'], motivo: 'Outro: Comprou o setor errado' }]);
    expect(host().callsOf('open_drawer')).toHaveLength(1);
    await waitFor(() => expect(receipts()).toHaveLength(1));
    expect(receipts()[0].payload).toMatchObject({
      numero: 100007,
      operador: 'Ana Caixa',
      formaPagamento: 'Dinheiro',
      valor: 62,
      itens: [{ codigo: 'AAA111', valor: 62, nome: 'Meia-entrada' }],
    });
    const kept = host().ledgers.get('caixa')?.[0] as unknown as JournalEntry;
    expect(kept.refunds).toMatchObject([{ amount: 62, items: [{ code: 'AAA111' }] }]);
    expect(kept.status).toBe('paid');

    // The notice's "Fechar" holds the focus: Enter closes it.
    await vi.waitFor(() => expect(screen.getByRole('button', { name: 'Fechar' })).toHaveFocus());
    await typist.keyboard('{Enter}');
    expect(await screen.findByText('Situação: Estornada em parte')).toBeInTheDocument();
    expect(screen.getByText('Valor estornado: R$ 62,00')).toBeInTheDocument();
  });

  it('a part the service refuses offers the whole order, sent as the cancellation', async () => {
    partialAnswer = {
      status: 400,
      body: { message: 'Pedidos com cupom só podem ser estornados por inteiro!', errors: [] },
    };
    const typist = renderSales('yes');
    await openSale(typist);
    await typist.click(await screen.findByRole('button', { name: 'Estornar venda' }));
    await typist.click((await screen.findAllByRole('checkbox'))[0]);
    await chooseReason(typist, 'Erro na venda');
    await typist.click(screen.getByRole('button', { name: 'Continuar' }));
    expect(await screen.findByText('Estornar R$ 124,00 de 2 itens?')).toBeInTheDocument();
    await typist.click(screen.getByRole('button', { name: 'Confirmar estorno' }));

    expect(
      await screen.findByText('Pedidos com cupom só podem ser estornados por inteiro!'),
    ).toBeInTheDocument();
    expect(screen.getByText('Estornar R$ 186,00 de 3 itens?')).toBeInTheDocument();
    await typist.click(screen.getByRole('button', { name: 'Estornar o pedido inteiro' }));

    expect(await screen.findByText('Devolva R$ 186,00 ao cliente.')).toBeInTheDocument();
    expect(wholeBodies).toEqual([{ status: 'estornado', motivo: 'Erro na venda' }]);
    await waitFor(() => expect(receipts()).toHaveLength(1));
    expect(receipts()[0].payload.itens).toHaveLength(3);
    await typist.click(screen.getByRole('button', { name: 'Fechar' }));
    expect(await screen.findByText('Situação: Estornada')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Estornar venda' })).toBeNull();
  });

  it.each([
    ['Cartão de crédito', 'creditcard', 'Estorne R$ 62,00 na maquininha de cartão.'],
    ['PIX', 'pix', 'Envie R$ 62,00 de volta ao cliente por PIX.'],
  ])('a %s refund tells how the money goes back, without the drawer', async (name, tipo, text) => {
    server.use(
      http.get(`${SERVICE_URL}/pedidos/:id`, () =>
        HttpResponse.json(
          orderRecord({
            id: 7,
            numero: 100007,
            valor_total: 186,
            formapagamento: { nome: name, tipo },
            ticketList: tickets,
          }),
        ),
      ),
    );
    const typist = renderSales('yes', [sale({ paymentMethod: name })]);
    await openSale(typist);
    await typist.click(await screen.findByRole('button', { name: 'Estornar venda' }));
    const boxes = await screen.findAllByRole('checkbox');
    await typist.click(boxes[1]);
    await typist.click(boxes[2]);
    await chooseReason(typist, 'Desistência do cliente');
    await typist.click(screen.getByRole('button', { name: 'Continuar' }));
    await typist.click(await screen.findByRole('button', { name: 'Confirmar estorno' }));
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(host().callsOf('open_drawer')).toHaveLength(0);
  });

  it('the day totals are net of refunds, the refunds on a line of their own', async () => {
    renderSales('yes', [
      sale({
        refunds: [
          {
            items: [{ code: 'AAA111', name: 'Meia-entrada', amount: 62 }],
            amount: 62,
            reason: 'Erro na venda',
            method: 'Dinheiro',
            time: Date.now(),
            operator: 'Ana Caixa',
          },
        ],
      }),
    ]);
    const row = await screen.findByRole('row', { name: 'Pedido 100007' });
    expect(within(row).getByText('Estornada em parte')).toBeInTheDocument();
    const totals = screen.getByRole('region', { name: 'Totais por forma de pagamento' });
    expect(within(totals).getByText('R$ 124,00')).toBeInTheDocument();
    expect(within(totals).getByText('- R$ 62,00')).toBeInTheDocument();
  });

  it('a reprint leaves out the refunded tickets; nothing left to print is refused', async () => {
    const refundOf = (codes: string[]) => ({
      items: codes.map((code) => ({ code, name: 'Meia-entrada', amount: 62 })),
      amount: 62 * codes.length,
      reason: 'Erro na venda',
      method: 'Dinheiro',
      time: Date.now(),
      operator: 'Ana Caixa',
    });
    const typist = renderSales('yes', [
      sale({ refunds: [refundOf(['AAA111'])] }),
      sale({ id: 8, numero: 100008, refunds: [refundOf(['AAA111', 'BBB222', 'CCC333'])] }),
    ]);
    await openSale(typist);
    await typist.click(await screen.findByRole('button', { name: 'Reimprimir ingresso' }));
    await waitFor(() => expect(host().callsOf('print')).toHaveLength(1));
    const job = printDocumentOf(host().callsOf('print')[0].args.payload).job;
    expect(job.payload.ticketList.map((t: { codigo: string }) => t.codigo)).toEqual([
      'BBB222',
      'CCC333',
    ]);
    await typist.keyboard('{Escape}');
    await typist.click(await screen.findByRole('row', { name: 'Pedido 100008' }));
    await typist.click(await screen.findByRole('button', { name: 'Reimprimir ingresso' }));
    expect(await screen.findByText(/foi estornado/)).toBeInTheDocument();
    expect(host().callsOf('print')).toHaveLength(1);
  });
});

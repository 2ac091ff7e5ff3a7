import { createHash } from 'node:crypto';
import { notifications } from '@mantine/notifications';
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it } from 'vitest';
import { FakeHost, printDocumentOf } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { useAppSelector } from '../../app/hooks';
import { rootReducer, type RootState } from '../../app/store';
import { PRODUCT_MODULE, TICKET_MODULE } from '../../app/home/saleModules';
import { SessionStore } from '../../core/session/SessionStore';
import type { UserRecord } from '../../core/session/sessionTypes';
import { PIN_INVALID_TEXT } from '../../cashier/pin/pinCheck';
import { SaleResultView } from './SaleResultView';
import type { OrderRecord } from '../order/orderTypes';
import { CheckoutContext, type CashHanded } from '../checkout/checkoutContext';

// The host's digest of "1234" (tests/contract/calc_sha256.json).
const DIGEST_1234 = '03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4';

/** What the printer answers to each `print`, in turn; "OK" once they run out. */
let printAnswers: (string | Promise<string>)[] = [];
const host = installFakeHost(
  () =>
    new FakeHost({
      print: () => printAnswers.shift() ?? 'OK',
      // Any PIN, not only the ones of the contract fixtures.
      calc_sha256: ({ payload }) => createHash('sha256').update(String(payload)).digest('hex'),
    }),
);
const server = startServiceServer();
let reprints: { path: string; body: unknown }[] = [];

beforeEach(() => {
  // Toasts live in one store for the whole file: none carries over from an earlier test.
  notifications.clean();
  printAnswers = [];
  reprints = [];
  // Every test reads its own stored session (none: no owner on the printed items).
  SessionStore.sessionData = null;
  SessionStore.sessionStarted = false;
  server.use(
    http.post(`${SERVICE_URL}/pedidos/:id/reimpressao`, async ({ request, params }) => {
      reprints.push({ path: String(params.id), body: await request.json() });
      return HttpResponse.json({});
    }),
  );
});

const ORDER = {
  id: 99,
  numero: 1001,
  status: { id: 2, codigo: 'aprovado' },
  valor_total: 1234.5,
  formapagamento: { nome: 'Dinheiro' },
  cadastro: { celular: null },
  pontovenda: { id: 3 },
  ticketList: [
    { numero: 1, codigo: 'T1', evento: { nome: 'Show' } },
    { numero: 2, codigo: 'T2', evento: { nome: 'Show' } },
  ],
  voucherList: [{ numero: 1, codigo: 'V1', valor: 0, evento: { nome: 'Show', tipo: 1 } }],
} as unknown as OrderRecord;

function renderResult({
  order = ORDER,
  reprint,
  module = TICKET_MODULE,
  hasPrinter = true,
  cash = null,
  drawer = false,
  route = '/',
  asCheckout = false,
}: {
  order?: OrderRecord;
  reprint?: string;
  module?: typeof TICKET_MODULE;
  hasPrinter?: boolean;
  /** Paid in cash: the money handed over. */
  cash?: CashHanded | null;
  /** The printer has a cash drawer. */
  drawer?: boolean;
  /** Where the view is shown. */
  route?: string;
  /** Shown as the checkout shows it: gone once the sale is over ("Nova venda"). */
  asCheckout?: boolean;
} = {}) {
  const user: UserRecord = {
    name: 'Caixa',
    permissions: reprint ? { reprint } : {},
    settings: { permission: { pin: DIGEST_1234 } },
  };
  const preloadedState: Partial<RootState> = {
    app: {
      state: { authReady: true, cashierReady: true },
      appMode: module,
      info: {
        app: { version: '1.0.0' },
        os: { name: null, version: '-', platform: 'linux' },
        device: { hasPayment: false, hasPrinter },
      },
      updater: null,
    },
    auth: { status: 'logged', user, error: null },
    // A finished checkout showing this order.
    payment: { ...rootReducer(undefined, { type: 'init' }).payment, status: 'finished' },
    printer: {
      status: 'ready',
      error: null,
      settings: null,
      printers: [
        {
          id: 'p1',
          name: 'Balcão',
          model: 'bematech-mp4200',
          connectionType: 'ethernet',
          connectionAddress: '127.0.0.1',
          paperWidth: 80,
          ...(drawer ? { openDrawer: true } : {}),
        },
      ],
    },
  };
  const view = renderWithProviders(
    <CheckoutContext.Provider value={{ cash, holdOpen: () => undefined }}>
      {asCheckout ? <UntilSaleOver order={order} /> : <SaleResultView order={order} />}
    </CheckoutContext.Provider>,
    { preloadedState, route, otherRoutes: ['/settings/printer'] },
  );
  return { ...view, typist: userEvent.setup() };
}

function UntilSaleOver({ order }: { order: OrderRecord }) {
  const over = useAppSelector((state) => state.payment.status !== 'finished');
  return over ? <p>Venda encerrada</p> : <SaleResultView order={order} />;
}

const printedJobs = () =>
  host()
    .callsOf('print')
    .map((call) => printDocumentOf(call.args.payload).job);
// The view's one print button: its own, or "Tentar imprimir" of a print that did not come out.
const printButton = () =>
  screen.getByRole('button', { name: /^(imprim|reimprim|tentar imprimir|\w+ impresso!)/i });
const settledPrints = (count: number) => waitFor(() => expect(printedJobs()).toHaveLength(count));

describe('sale result view', () => {
  it('shows the summary and prints the tickets once on its own, with the owner', async () => {
    // The owner comes from the stored session of the logged-in user.
    host().seedFile({
      '@STORAGE_KEY_USER_SESSION': {
        client_id: 'client-9',
        expires_in: Date.now() + 3_600_000,
        user: { name: 'Caixa', owner: { name: 'Produtora Sol', document: '1', phone: '2' } },
      },
    });
    host().secrets.set('pdv.access_token', 'access-1');
    host().secrets.set('pdv.refresh_token', 'refresh-1');
    const { rerender } = renderResult({ reprint: 'yes' });
    expect(screen.getByText('Venda finalizada com sucesso!')).toBeInTheDocument();
    expect(screen.getByText('Número: 1001')).toBeInTheDocument();
    expect(screen.getByText('Forma de pagamento: Dinheiro')).toBeInTheDocument();
    expect(screen.getByText('Valor total: R$ 1.234,50')).toBeInTheDocument();
    await waitFor(() => expect(printButton()).toHaveTextContent('Reimprimir ingresso'));
    rerender(<SaleResultView order={{ ...ORDER }} />);
    expect(printedJobs()).toHaveLength(1);
    expect(printedJobs()[0].action).toBe('printTicket');
    expect(printedJobs()[0].payload.ticketList[0]).not.toHaveProperty('reimpressao');
    expect(printedJobs()[0].payload.ticketList[1].responsavel).toEqual({
      nome: 'Produtora Sol',
      cnpj: '1',
      telefone: '2',
    });
  });

  it.each([
    { reprint: undefined, printAnswer: 'OK', text: 'Ingresso impresso!', enabled: false },
    { reprint: 'no', printAnswer: 'OK', text: 'Ingresso impresso!', enabled: false },
    { reprint: 'yes', printAnswer: 'OK', text: 'Reimprimir ingresso', enabled: true },
    { reprint: 'yesWithPIN', printAnswer: 'OK', text: 'Reimprimir ingresso', enabled: true },
    { reprint: undefined, printAnswer: 'offline', text: 'Tentar imprimir', enabled: true },
  ])(
    'reprint $reprint, printer answering $printAnswer: "$text"',
    async ({ reprint, printAnswer, text, enabled }) => {
      printAnswers = [printAnswer];
      renderResult({ reprint });
      await waitFor(() => expect(printButton()).toHaveTextContent(text));
      if (enabled) expect(printButton()).toBeEnabled();
      else expect(printButton()).toBeDisabled();
    },
  );

  it('an order without an id prints nothing until asked: "Imprimindo voucher..."', async () => {
    renderResult({
      order: { ...ORDER, id: undefined } as unknown as OrderRecord,
      module: PRODUCT_MODULE,
      reprint: 'yes',
    });
    expect(printButton()).toHaveTextContent('Imprimindo voucher...');
    expect(printedJobs()).toHaveLength(0);
  });

  it('a reprint marks every ticket and registers the reprint with the order id alone', async () => {
    const { typist } = renderResult({ reprint: 'yes' });
    await waitFor(() => expect(printButton()).toHaveTextContent('Reimprimir ingresso'));
    await typist.click(printButton());
    await settledPrints(2);
    const reprinted = printedJobs()[1].payload.ticketList;
    expect(reprinted.map((ticket: { reimpressao?: string }) => ticket.reimpressao)).toEqual([
      'sim',
      'sim',
    ]);
    await waitFor(() => expect(reprints).toEqual([{ path: '99', body: {} }]));
    expect(ORDER.ticketList?.[0]).not.toHaveProperty('reimpressao');
  });

  it.each([
    ['cash', { received: 1300, change: 65.5 }, [true, undefined]],
    ['card', null, [undefined, undefined]],
  ] as const)(
    'a %s sale: the drawer opens with the first print of a cash sale only, never a reprint',
    async (_kind, cash, drawerPulses) => {
      const { typist } = renderResult({ reprint: 'yes', cash, drawer: true });
      await waitFor(() => expect(printButton()).toHaveTextContent('Reimprimir ingresso'));
      await typist.click(printButton());
      await settledPrints(2);
      const printers = host()
        .callsOf('print')
        .map((call) => printDocumentOf(call.args.payload).printer.openDrawer);
      expect(printers).toEqual(drawerPulses);
    },
  );

  it('a cash sale whose first print is cut before its first page opens the drawer once', async () => {
    printAnswers = ['offline', 'offline', 'offline'];
    const { typist } = renderResult({ cash: { received: 1300, change: 65.5 }, drawer: true });
    const retry = await screen.findByRole('button', { name: 'Tentar imprimir' });
    for (const count of [2, 3, 4]) {
      await waitFor(() => expect(retry).toBeEnabled());
      await typist.click(retry);
      await settledPrints(count);
    }
    await waitFor(() => expect(printButton()).toHaveTextContent('Ingresso impresso!'));
    const pulses = host()
      .callsOf('print')
      .map((call) => printDocumentOf(call.args.payload).printer.openDrawer);
    expect(pulses).toEqual([true, undefined, undefined, undefined]);
  });

  it('a failed print goes to the printer settings and back to the same sale, still waiting', async () => {
    printAnswers = ['offline'];
    const { typist, router } = renderResult({ route: '/sales/tickets' });
    expect(
      await screen.findByText('Venda registrada, mas o ingresso não foi impresso!'),
    ).toBeInTheDocument();
    expect(screen.queryByText('Venda finalizada com sucesso!')).toBeNull();
    await typist.click(screen.getByRole('button', { name: 'Configurar impressora' }));
    expect(router.state.location).toMatchObject({
      pathname: '/settings/printer',
      state: { returnTo: '/sales/tickets' },
    });
    await router.navigate('/sales/tickets');
    // Back on the sale: its print waits for the operator, nothing printed on its own.
    await waitFor(() => expect(printButton()).toHaveTextContent('Tentar imprimir'));
    expect(
      screen.getByText('Venda registrada, mas o ingresso não foi impresso!'),
    ).toBeInTheDocument();
    expect(printedJobs()).toHaveLength(1);
    await typist.click(printButton());
    await waitFor(() => expect(printButton()).toHaveTextContent('Ingresso impresso!'));
    expect(screen.getByText('Venda finalizada com sucesso!')).toBeInTheDocument();
  });

  it('"yesWithPIN": the reprint waits for the right PIN', async () => {
    const { typist } = renderResult({ reprint: 'yesWithPIN' });
    await waitFor(() => expect(printButton()).toHaveTextContent('Reimprimir ingresso'));
    await typist.click(printButton());
    const pin = await screen.findByLabelText('PIN');
    expect(screen.getByRole('dialog', { name: 'Autorização reimpressão' })).toBeInTheDocument();
    await typist.type(pin, '4321');
    expect(await screen.findByText(PIN_INVALID_TEXT)).toBeInTheDocument();
    expect(printedJobs()).toHaveLength(1);

    await typist.clear(pin);
    await typist.type(pin, '1234');
    await settledPrints(2);
    expect(printedJobs()[1].payload.ticketList[0].reimpressao).toBe('sim');
  });

  it('a failed reprint is told in the view and leaves the button as it was', async () => {
    printAnswers = ['OK', 'paper out'];
    const { typist } = renderResult({ reprint: 'yes' });
    await waitFor(() => expect(printButton()).toHaveTextContent('Reimprimir ingresso'));
    await typist.click(printButton());
    // Once, by the view's notice: no toast over the view saying it again.
    expect(await screen.findAllByText('Erro ao imprimir: paper out')).toHaveLength(1);
    await waitFor(() => expect(printButton()).toBeEnabled());
    expect(printButton()).toHaveTextContent('Reimprimir ingresso');
    expect(reprints).toEqual([]);
  });
});

describe('"Nova venda"', () => {
  const refusal =
    'O ingresso ainda não foi impresso, faça primeiro a impressão antes de registrar uma nova venda.';

  it('after a failed automatic print is refused until the tickets print', async () => {
    printAnswers = ['offline'];
    const { typist, store } = renderResult();
    // Told inside the view alone.
    await waitFor(() => expect(printButton()).toHaveTextContent('Tentar imprimir'));
    expect(screen.getAllByText('Erro ao imprimir: offline')).toHaveLength(1);
    await waitFor(() => expect(printButton()).toHaveTextContent('Tentar imprimir'));
    await typist.click(screen.getByRole('button', { name: 'Nova venda' }));
    expect(await screen.findByText(refusal)).toBeInTheDocument();
    expect(store.getState().payment.status).toBe('finished');

    await typist.click(printButton());
    await waitFor(() => expect(printButton()).toHaveTextContent('Ingresso impresso!'));
    expect(printedJobs()).toHaveLength(2);
    expect(printedJobs()[1].payload.ticketList[0]).not.toHaveProperty('reimpressao');
  });

  it.each([
    {
      case: 'the buyer has a mobile number',
      cadastro: { celular: '11999990000' },
      hasPrinter: true,
    },
    { case: 'the device has no printer', cadastro: null, hasPrinter: false },
  ])('unprinted, is allowed when $case', async ({ cadastro, hasPrinter }) => {
    printAnswers = ['offline'];
    const { typist, store } = renderResult({ order: { ...ORDER, cadastro }, hasPrinter });
    await waitFor(() => expect(printButton()).toHaveTextContent('Tentar imprimir'));
    await typist.click(screen.getByRole('button', { name: 'Nova venda' }));
    // The checkout ends: the payment store is back to no checkout.
    await waitFor(() => expect(store.getState().payment.status).toBe('idle'));
    expect(screen.queryByText(refusal)).not.toBeInTheDocument();
  });

  it('left while the print runs, a failure that comes later is told by a toast', async () => {
    let answer: (text: string) => void = () => undefined;
    printAnswers = [new Promise((resolve) => (answer = resolve))];
    const { typist } = renderResult({
      order: { ...ORDER, cadastro: { celular: '11999990000' } },
      asCheckout: true,
    });
    await settledPrints(1);
    await typist.click(screen.getByRole('button', { name: 'Nova venda' }));
    await screen.findByText('Venda encerrada');
    answer('offline');
    expect(await screen.findByText('Erro ao imprimir: offline')).toBeInTheDocument();
  });
});

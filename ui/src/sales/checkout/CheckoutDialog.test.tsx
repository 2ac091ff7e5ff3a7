import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setupStore, type RootState } from '../../app/store';
import { loggedState, makeEvent, makeSector } from '../../catalog/testing/catalogFixtures';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { setHostBridge } from '../../native';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { TICKET_MODULE } from '../../app/home/saleModules';
import type { OrderRecord } from '../order/orderTypes';
import type { PaymentState } from '../payment/paymentTypes';
import { CheckoutDialog } from './CheckoutDialog';
import { PENDING_FINISH_TEXT } from './WaitingPaymentView';
import { cardFeeNoticeLead, cardKindsText, itemCountText, totalWithCardFee } from './saleTexts';

const server = startServiceServer();
installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

const INTEIRA = { id: 1, nome: 'Inteira', valor: 42.5 };
const OPTIONS = [
  { id: 1, name: 'Dinheiro', type: 'cash' },
  { id: 2, name: 'Cartão de crédito', type: 'creditcard' },
];

function saleState(quantity: number, overrides: Partial<PaymentState> = {}): Partial<RootState> {
  const logged = loggedState();
  const event = makeEvent({ taxacartao: { valor: '3', metodoList: ['creditcard'] } });
  const line = {
    hash: '5-0',
    sector: makeSector(),
    tickets: [{ type: INTEIRA, quantity }],
  };
  const amount = INTEIRA.valor * quantity;
  return {
    ...logged,
    auth: {
      ...logged.auth,
      user: {
        ...logged.auth.user,
        permissions: { orderWithoutCustomer: 'yes' },
        settings: { payment: { options: OPTIONS }, permission: {} },
      },
    },
    app: { ...setupStore().getState().app, appMode: TICKET_MODULE },
    event: {
      status: 'ready',
      events: [event],
      activeEvent: event,
      activeEventSession: null,
      error: null,
    },
    cart: { pid: 'p', discount: 0, coupon: { code: null, type: null, value: 0 }, items: [line] },
    payment: {
      status: 'ready',
      step: 'CheckoutScreen',
      amount_total: amount,
      amount_paid: 0,
      amount_remaining: amount,
      sale: {
        event,
        customer: null,
        items: [line],
        coupon: null,
        quantity_items: quantity,
        amount_items: amount,
        amount_discount: 0,
        amount_total: amount,
      },
      transactions: [],
      order: null,
      error: null,
      allowRetryRegisterOrder: false,
      requestCustomer: false,
      idempotencyKey: null,
      pendingRequest: null,
      ...overrides,
    },
  };
}

function order(overrides: Partial<OrderRecord> = {}): OrderRecord {
  return {
    id: 900,
    numero: 'P-900',
    status: { id: 1, codigo: 'aguardando' },
    formapagamento: { nome: 'PIX' },
    valor_total: 85,
    pagamento: { tipo: 'pix', qrcode: '00020126PIX-QR', titulo: 'PIX' },
    evento: makeEvent(),
    ...overrides,
  };
}

describe('sale texts', () => {
  it.each([
    [1, '1 ITEM'],
    [2, '2 ITENS'],
  ])('names %i as %s', (count, text) => expect(itemCountText(count)).toBe(text));

  it.each([
    [['creditcard'], 'crédito'],
    [['debitcard', 'creditcard'], 'crédito e débito'],
    [['debitcard', 'pix'], 'débito'],
  ])('names the card kinds of %j', (metodoList, text) =>
    expect(cardKindsText({ valor: '3', metodoList })).toBe(text),
  );

  it('totals the sale plus the fee on the items amount', () => {
    const fee = { valor: '3', metodoList: ['creditcard'] };
    expect(totalWithCardFee(fee, 90, 100)).toBeCloseTo(93);
    expect(cardFeeNoticeLead(fee)).toBe(
      'É cobrada uma taxa de 3,00% para pagamento com cartão de crédito, totalizando ',
    );
  });
});

describe('CheckoutDialog', { timeout: 20_000 }, () => {
  it('shows the summary with the card fee and ends the checkout on dismissal, keeping the cart', async () => {
    const user = userEvent.setup();
    const { store } = renderWithProviders(<CheckoutDialog />, { preloadedState: saleState(2) });
    const dialog = await screen.findByRole('dialog', { name: 'Pagamento' });
    expect(within(dialog).getByText('2 ITENS')).toBeInTheDocument();
    expect(within(dialog).getByLabelText('Total a pagar')).toHaveTextContent('R$ 85,00');
    // 85,00 + 3 % of 85,00
    expect(dialog).toHaveTextContent(
      'É cobrada uma taxa de 3,00% para pagamento com cartão de crédito, totalizando R$ 87,55',
    );
    expect(within(dialog).getByRole('button', { name: 'Informar CPF' })).toBeInTheDocument();

    await user.keyboard('{Escape}');
    await waitFor(() => expect(store.getState().payment.status).toBe('idle'));
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(store.getState().cart.items).toHaveLength(1);
  });

  it('takes cash with the change shown and registers the order', async () => {
    const user = userEvent.setup();
    const bodies: unknown[] = [];
    server.use(
      http.post(`${SERVICE_URL}/pedidos`, async ({ request }) => {
        bodies.push(await request.json());
        return HttpResponse.json(order({ status: { id: 2, codigo: 'aprovado' }, pagamento: null }));
      }),
    );
    const { store } = renderWithProviders(<CheckoutDialog />, { preloadedState: saleState(1) });
    await user.click(await screen.findByRole('button', { name: /Dinheiro/ }));
    // Escape closes the cash dialog alone; the checkout stays.
    await screen.findByRole('dialog', { name: 'Pagamento em dinheiro' });
    await user.keyboard('{Escape}');
    await waitFor(() =>
      expect(
        screen.queryByRole('dialog', { name: 'Pagamento em dinheiro' }),
      ).not.toBeInTheDocument(),
    );
    expect(store.getState().payment.status).toBe('ready');
    await user.click(screen.getByRole('button', { name: /Dinheiro/ }));
    const cash = await screen.findByRole('dialog', { name: 'Pagamento em dinheiro' });
    const paid = within(cash).getByLabelText('Valor pago:');
    expect(paid).toHaveValue('R$ 42,50');

    await user.clear(paid);
    await user.type(paid, '40');
    await user.click(within(cash).getByRole('button', { name: 'Confirmar' }));
    expect(
      within(cash).getByText('O valor pago não pode ser menor do que o valor cobrado!'),
    ).toBeInTheDocument();

    await user.clear(paid);
    await user.type(paid, '50');
    expect(within(cash).getByText('R$ 7,50')).toBeInTheDocument();
    await user.type(paid, '{Enter}');

    await waitFor(() => expect(store.getState().payment.status).toBe('finished'));
    expect(screen.queryByRole('dialog', { name: 'Pagamento em dinheiro' })).not.toBeInTheDocument();
    // What the buyer handed over is not recorded: the transaction carries the charge.
    expect(bodies).toHaveLength(1);
    expect(bodies[0]).toMatchObject({ pagamento: { amount: 42.5, method: { id: 1 } } });
    expect(await screen.findByText('Venda finalizada com sucesso!')).toBeInTheDocument();
  });

  it('keeps a failed registration open until the operator retries or gives up', async () => {
    const user = userEvent.setup();
    let answers = 0;
    server.use(
      http.post(`${SERVICE_URL}/pedidos`, () => {
        answers += 1;
        return HttpResponse.json(
          { message: 'Pedido recusado', errors: [{ field: 'setor', message: 'Setor esgotado' }] },
          { status: 400 },
        );
      }),
    );
    const { store } = renderWithProviders(<CheckoutDialog />, { preloadedState: saleState(1) });
    await user.click(await screen.findByRole('button', { name: /Cartão de crédito/ }));
    await user.click(await screen.findByRole('button', { name: 'Confirmar' }));
    await screen.findByText('Não foi possível registrar a venda!');
    expect(screen.getByText('Setor esgotado')).toBeInTheDocument();
    // the card fee of 3 % (1,275, rounded half-up to 1,28) went into the recorded amount
    expect(store.getState().payment.transactions[0].amount).toBe(43.78);

    await user.keyboard('{Escape}');
    expect(screen.getByText('Não foi possível registrar a venda!')).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Tentar novamente' }));
    await waitFor(() => expect(answers).toBe(2));
    await user.click(await screen.findByRole('button', { name: 'Cancelar venda' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
    expect(store.getState().cart.items).toHaveLength(1);
  });

  it.each([
    ['pix', 10_000],
    ['boleto', 60_000],
  ])('refreshes a pending %s order every %i ms', async (tipo, period) => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      let fetched = 0;
      server.use(
        http.get(`${SERVICE_URL}/pedidos/900`, () => {
          fetched += 1;
          return HttpResponse.json(order({ pagamento: { tipo, qrcode: 'QR', titulo: 'PIX' } }));
        }),
      );
      renderWithProviders(<CheckoutDialog />, {
        preloadedState: saleState(1, {
          step: 'OrderRegisterPage',
          status: 'finished',
          sale: null,
          order: order({ pagamento: { tipo, qrcode: 'QR', titulo: 'PIX' } }),
        }),
      });
      await screen.findByText('Aguardando o pagamento...');
      expect(screen.getByRole('button', { name: 'Compartilhar PIX' })).toBeInTheDocument();
      await act(() => vi.advanceTimersByTimeAsync(period - 100));
      expect(fetched).toBe(0);
      await act(() => vi.advanceTimersByTimeAsync(200));
      await waitFor(() => expect(fetched).toBe(1));
    } finally {
      vi.useRealTimers();
    }
  });

  it('cancels a pending order after confirmation and shows it cancelled', async () => {
    const user = userEvent.setup();
    const patches: unknown[] = [];
    server.use(
      http.patch(`${SERVICE_URL}/pedidos/900`, async ({ request }) => {
        patches.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    const { store } = renderWithProviders(<CheckoutDialog />, {
      preloadedState: saleState(1, {
        step: 'OrderRegisterPage',
        status: 'finished',
        sale: null,
        order: order(),
      }),
    });
    await user.click(await screen.findByRole('button', { name: 'Cancelar venda' }));
    const confirm = await screen.findByRole('dialog', { name: 'Cancelamento de Pedido' });
    expect(
      within(confirm).getByText('Tem certeza que deseja cancelar o pedido?'),
    ).toBeInTheDocument();
    await user.click(within(confirm).getByRole('button', { name: 'Confirmar' }));

    await screen.findByText('O pedido foi cancelado com sucesso!');
    expect(screen.getByText('Número: P-900')).toBeInTheDocument();
    expect(patches).toEqual([
      { status: 'estornado', motivo: { id: 3, description: 'Desistência' } },
    ]);
    await user.click(screen.getByRole('button', { name: 'Ok, entendi!' }));
    await waitFor(() => expect(store.getState().payment.status).toBe('idle'));
    expect(store.getState().cart.items).toHaveLength(1);
  });

  it('after a lost answer warns the order may exist, and giving up asks first', async () => {
    const user = userEvent.setup();
    const { store } = renderWithProviders(<CheckoutDialog />, {
      preloadedState: saleState(1, {
        step: 'OrderRegisterPage',
        status: 'waitingReversal',
        allowRetryRegisterOrder: true,
        error: {
          message: 'Tempo de conexão excedido!',
          // A field error without a message is named by its field.
          errors: [{ field: 'response', message: '' }],
          outcomeUnknown: true,
        },
      }),
    });
    const view = await screen.findByRole('dialog', { name: 'Pagamento' });
    expect(view).toHaveTextContent('o pedido pode já ter sido registrado');
    expect(within(view).getByText('response')).toBeInTheDocument();
    await user.click(within(view).getByRole('button', { name: 'Cancelar venda' }));
    const ask = await screen.findByRole('dialog', { name: 'Cancelar venda' });
    expect(ask).toHaveTextContent('Deseja mesmo cancelar a venda?');
    await user.click(within(ask).getByRole('button', { name: 'Voltar' }));
    expect(store.getState().payment.status).toBe('waitingReversal');

    await user.click(within(view).getByRole('button', { name: 'Cancelar venda' }));
    const again = await screen.findByRole('dialog', { name: 'Cancelar venda' });
    await user.click(within(again).getByRole('button', { name: 'Sim, cancelar' }));
    await waitFor(() => expect(store.getState().payment.step).toBe('CheckoutScreen'));
  });

  it('keeps "Finalizar" and "Cancelar venda" disabled while a refresh or cancellation runs', async () => {
    renderWithProviders(<CheckoutDialog />, {
      preloadedState: saleState(1, {
        step: 'OrderRegisterPage',
        status: 'loading',
        sale: null,
        order: order(),
        pendingRequest: 'refresh-1',
      }),
    });
    await screen.findByText('Aguardando o pagamento...');
    expect(screen.getByRole('button', { name: 'Finalizar' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Cancelar venda' })).toBeDisabled();
  });
});

describe('the checkout by keyboard', () => {
  const PRINTER = {
    id: 'p1',
    name: 'Balcão',
    model: 'bematech-mp4200',
    connectionType: 'ethernet' as const,
    connectionAddress: '127.0.0.1',
    paperWidth: 80 as const,
  };

  function printableSale(): Partial<RootState> {
    const state = saleState(1);
    return {
      ...state,
      app: {
        ...state.app!,
        info: {
          app: { version: '1.0.0' },
          os: { name: null, version: '-', platform: 'linux' },
          device: { hasPayment: false, hasPrinter: true },
        },
      },
      printer: { status: 'ready', error: null, settings: null, printers: [PRINTER] },
    };
  }

  it('opens on the first method, not on its close control', async () => {
    renderWithProviders(<CheckoutDialog />, { preloadedState: saleState(1) });
    const cash = await screen.findByRole('button', { name: /Dinheiro/ });
    await waitFor(() => expect(cash).toHaveFocus());
    expect(document.querySelector('.mantine-Modal-close')).not.toHaveFocus();
  });

  it('F8 shows the card amount: Escape records nothing, Enter records one order with the fee shown', async () => {
    const user = userEvent.setup();
    const bodies: { pagamento: { amount: number } }[] = [];
    server.use(
      http.post(`${SERVICE_URL}/pedidos`, async ({ request }) => {
        bodies.push((await request.json()) as { pagamento: { amount: number } });
        return HttpResponse.json(order({ status: { id: 2, codigo: 'aprovado' }, pagamento: null }));
      }),
    );
    const { store } = renderWithProviders(<CheckoutDialog />, { preloadedState: saleState(1) });
    const card = await screen.findByRole('button', { name: /Cartão de crédito/ });
    expect(card).toHaveAttribute('aria-keyshortcuts', 'F8');
    expect(screen.getByRole('button', { name: /Dinheiro/ })).toHaveAttribute(
      'aria-keyshortcuts',
      'F7',
    );

    // Not while the cash dialog opened by F7 is on top.
    await user.keyboard('{F7}');
    const cash = await screen.findByRole('dialog', { name: 'Pagamento em dinheiro' });
    // The amount is selected: the digits typed replace it.
    await waitFor(() => expect(within(cash).getByLabelText('Valor pago:')).toHaveFocus());
    await user.keyboard('{F8}');
    expect(screen.queryByText(/^Cobre/)).toBeNull();
    await user.keyboard('{Escape}');
    await waitFor(() =>
      expect(screen.queryByRole('dialog', { name: 'Pagamento em dinheiro' })).toBeNull(),
    );

    // 42,50 and 3 % of 42,50 (1,275, half-up 1,28).
    await user.keyboard('{F8}');
    const title = await screen.findByRole('heading', { name: /^Cobre/ });
    expect(title).toHaveTextContent('Cobre R$ 43,78 no cartão de crédito');
    expect(screen.getByLabelText('Taxa do cartão')).toHaveTextContent('R$ 1,28');
    const confirm = screen.getByRole('button', { name: 'Confirmar' });
    await waitFor(() => expect(confirm).toHaveFocus());
    await user.keyboard('{Escape}');
    await screen.findByRole('button', { name: /Cartão de crédito/ });
    // Back on the methods, the checkout still open and nothing recorded or sent.
    expect(store.getState().payment.status).toBe('ready');
    expect(store.getState().payment.transactions).toHaveLength(0);
    expect(bodies).toHaveLength(0);

    await user.keyboard('{F8}');
    await waitFor(() => expect(screen.getByRole('button', { name: 'Confirmar' })).toHaveFocus());
    await user.keyboard('{Enter}');
    await waitFor(() => expect(bodies).toHaveLength(1));
    expect(bodies[0]).toMatchObject({ pagamento: { method: { id: 2 }, amount: 43.78 } });
    await screen.findByText('Venda finalizada com sucesso!');
    expect(bodies).toHaveLength(1);
  });

  it('a cash sale by keys shows its change; an unprinted sale cannot be dismissed', async () => {
    const user = userEvent.setup();
    server.use(
      http.post(`${SERVICE_URL}/pedidos`, () =>
        HttpResponse.json(
          order({
            status: { id: 2, codigo: 'aprovado' },
            pagamento: null,
            formapagamento: { nome: 'Dinheiro' },
            ticketList: [{ numero: 1, codigo: 'T1', evento: { nome: 'Show' } }],
          } as Partial<OrderRecord>),
        ),
      ),
    );
    let printAnswer = 'offline';
    setHostBridge(new FakeHost({ print: () => printAnswer }));
    const { store } = renderWithProviders(<CheckoutDialog />, { preloadedState: printableSale() });
    await screen.findByRole('button', { name: /Dinheiro/ });
    await user.keyboard('{F7}');
    const cash = await screen.findByRole('dialog', { name: 'Pagamento em dinheiro' });
    await waitFor(() => expect(within(cash).getByLabelText('Valor pago:')).toHaveFocus());
    await user.keyboard('50{Enter}');

    // Registered, its paper missing: never the success text above the failed print.
    expect(
      await screen.findByText('Venda registrada, mas o ingresso não foi impresso!'),
    ).toBeInTheDocument();
    expect(screen.queryByText('Venda finalizada com sucesso!')).toBeNull();
    expect(screen.getByLabelText('Troco')).toHaveTextContent('R$ 7,50');
    expect(screen.getByText('Valor recebido: R$ 50,00')).toBeInTheDocument();
    // The failed print stays in the view, with its cause and the way to print again.
    expect(await screen.findByText('A impressão falhou!')).toBeInTheDocument();
    const retry = screen.getByRole('button', { name: 'Tentar imprimir' });
    await waitFor(() => expect(retry).toHaveFocus());
    expect(screen.queryByRole('button', { name: 'Fechar' })).toBeNull();

    await user.keyboard('{Escape}');
    expect(store.getState().payment.status).toBe('finished');
    expect(
      screen.getByText('Venda registrada, mas o ingresso não foi impresso!'),
    ).toBeInTheDocument();

    // Printed at last: Enter on the focused "Nova venda" starts the next sale.
    printAnswer = 'OK';
    await user.click(retry);
    await waitFor(() => expect(screen.queryByText('A impressão falhou!')).toBeNull());
    expect(screen.getByText('Venda finalizada com sucesso!')).toBeInTheDocument();
    await waitFor(() => expect(screen.getByRole('button', { name: 'Nova venda' })).toHaveFocus());
    await user.keyboard('{Enter}');
    await waitFor(() => expect(store.getState().payment.status).toBe('idle'));
  });

  it('"Finalizar" on a pending order asks first; "Aguardar" keeps waiting', async () => {
    const user = userEvent.setup();
    const { store } = renderWithProviders(<CheckoutDialog />, {
      preloadedState: saleState(1, {
        step: 'OrderRegisterPage',
        status: 'finished',
        sale: null,
        order: order(),
      }),
    });
    await user.click(await screen.findByRole('button', { name: 'Finalizar' }));
    let ask = await screen.findByRole('dialog', { name: 'Pagamento pendente' });
    expect(within(ask).getByText(PENDING_FINISH_TEXT)).toBeInTheDocument();
    await user.click(within(ask).getByRole('button', { name: 'Aguardar' }));
    await waitFor(() =>
      expect(screen.queryByRole('dialog', { name: 'Pagamento pendente' })).toBeNull(),
    );
    expect(store.getState().payment.status).toBe('finished');

    await user.click(screen.getByRole('button', { name: 'Finalizar' }));
    ask = await screen.findByRole('dialog', { name: 'Pagamento pendente' });
    await user.click(within(ask).getByRole('button', { name: 'Finalizar' }));
    await waitFor(() => expect(store.getState().payment.status).toBe('idle'));
  });
});

import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { createHash } from 'node:crypto';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeHost } from '../../test/fakeHost';
import { installFakeHost } from '../../test/installFakeHost';
import { renderWithProviders } from '../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../test/serviceServer';
import { seedStoredSession, SESSION_USER } from '../../test/sessionFixture';
import { HomeScreen } from '../app/home/HomeScreen';
import { makeEvent } from '../catalog/testing/catalogFixtures';
import type { UserRecord } from '../core/session/sessionTypes';
import { CashierBalanceScreen } from './balance/CashierBalanceScreen';
import { CashierControlScreen } from './control/CashierControlScreen';
import { largeAmountQuestion } from '../widgets/largeAmount';
import { MONEY_HINT } from '../widgets/MoneyInput';

const sha256 = (text: string) => createHash('sha256').update(text).digest('hex');

const server = startServiceServer();
// The host hashes the PIN as the real one does.
const host = installFakeHost(
  () => new FakeHost({ calc_sha256: ({ payload }) => sha256(String(payload)) }),
);

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

function cashierUser(permissions: Record<string, string>): UserRecord {
  return {
    ...SESSION_USER,
    features: { cashier: 'yes', tickets: 'yes', products: 'yes' },
    permissions,
    settings: { ...SESSION_USER.settings, permission: { pin: sha256('4321') } },
  };
}

/** The service's register, kept in memory: what each request did is in `bodies`. */
function serveRegister(user: UserRecord, start: { status: string; valor: number }) {
  const register = { ...start };
  const bodies: Record<string, unknown>[] = [];
  const answer = async (request: Request, change: (valor: number | undefined) => void) => {
    const body = (await request.json()) as { valor?: number };
    bodies.push({ path: new URL(request.url).pathname.replace('/v2/pdv', ''), ...body });
    change(body.valor);
    return HttpResponse.json({ ...register });
  };
  seedStoredSession(host());
  server.use(
    http.get(`${SERVICE_URL}/oauth/token`, () => HttpResponse.json({ user })),
    http.get(`${SERVICE_URL}/eventos`, () =>
      HttpResponse.json([makeEvent({ id: 1 }), makeEvent({ id: 2, titulo: 'Outro' })]),
    ),
    http.get(`${SERVICE_URL}/caixas/saldo`, () => HttpResponse.json({ ...register })),
    http.get(`${SERVICE_URL}/caixas/extrato`, () =>
      HttpResponse.json({ ...register, lancamentoList: [] }),
    ),
    http.post(`${SERVICE_URL}/caixas`, ({ request }) =>
      answer(request, (valor) => Object.assign(register, { status: 'aberto', valor: valor ?? 0 })),
    ),
    http.post(`${SERVICE_URL}/caixas/reforco`, ({ request }) =>
      answer(request, (valor) => (register.valor += valor ?? 0)),
    ),
    http.post(`${SERVICE_URL}/caixas/sangria`, ({ request }) =>
      answer(request, (valor) => (register.valor -= valor ?? 0)),
    ),
    http.put(`${SERVICE_URL}/caixas`, ({ request }) =>
      answer(request, () => (register.status = 'fechado')),
    ),
  );
  return { register, bodies };
}

const loggedAs = (user: UserRecord) => ({
  preloadedState: { auth: { status: 'logged' as const, user, error: null } },
});

describe('cashier opening screen', () => {
  it('focuses the amount, opens the register and goes on to the events after "Fechar"', async () => {
    const user = cashierUser({});
    const { bodies } = serveRegister(user, { status: 'fechado', valor: 0 });
    // A person's keys: six at machine speed and Enter would be a code scanner's.
    const operator = userEvent.setup({ delay: 60 });
    renderWithProviders(<HomeScreen />, { ...loggedAs(user), otherRoutes: ['/login'] });

    expect(await screen.findByText('Informe o valor para abertura do Caixa.')).toBeInTheDocument();
    const amount = screen.getByPlaceholderText('R$ 0,00');
    await vi.waitFor(() => expect(amount).toHaveFocus(), { timeout: 2000 });

    await operator.type(amount, '100');
    await operator.click(screen.getByRole('button', { name: 'Abrir caixa' }));
    expect(await screen.findByText('Caixa aberto com sucesso! :)')).toBeInTheDocument();
    expect(bodies).toEqual([{ path: '/caixas', valor: 100 }]);
    // Not yet open: the operator still reads the confirmation.
    expect(screen.queryByPlaceholderText('R$ 0,00')).not.toBeInTheDocument();

    await operator.click(screen.getByRole('button', { name: 'Fechar' }));
    expect(await screen.findByRole('heading', { name: 'Eventos' })).toBeInTheDocument();
  });

  it('shows the refusal and keeps the form for another try', async () => {
    const user = cashierUser({});
    serveRegister(user, { status: 'fechado', valor: 0 });
    server.use(
      http.post(`${SERVICE_URL}/caixas`, () =>
        HttpResponse.json({ message: 'O caixa já está aberto!', errors: [] }, { status: 400 }),
      ),
    );
    const operator = userEvent.setup();
    renderWithProviders(<HomeScreen />, { ...loggedAs(user), otherRoutes: ['/login'] });
    await operator.click(await screen.findByRole('button', { name: 'Abrir caixa' }));
    expect(await screen.findByText('O caixa já está aberto!')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Abrir caixa' })).toBeEnabled();
  });
});

describe('large cash amounts', () => {
  it.each([
    ['5000', false],
    ['5000,01', true],
    ['10000', true],
  ])('an opening of %s is asked once more: %s', async (typed, asked) => {
    const user = cashierUser({});
    const { bodies } = serveRegister(user, { status: 'fechado', valor: 0 });
    // A person's keys: six at machine speed and Enter would be a code scanner's.
    const operator = userEvent.setup({ delay: 60 });
    renderWithProviders(<HomeScreen />, { ...loggedAs(user), otherRoutes: ['/login'] });
    const amount = await screen.findByPlaceholderText('R$ 0,00');
    expect(screen.getByText(MONEY_HINT)).toBeInTheDocument();
    await vi.waitFor(() => expect(amount).toHaveFocus(), { timeout: 2000 });
    await operator.type(amount, `${typed}{Enter}`);
    const typedAmount = Number(typed.replace(',', '.'));
    if (asked) {
      const question = await screen.findByRole('dialog', { name: 'Confirme o valor' });
      expect(question).toHaveTextContent(largeAmountQuestion(typedAmount));
      // A second Enter out of habit corrects rather than accepts.
      await operator.keyboard('{Enter}');
      await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
      expect(bodies).toEqual([]);
      await operator.click(screen.getByRole('button', { name: 'Abrir caixa' }));
      const again = await screen.findByRole('dialog', { name: 'Confirme o valor' });
      await operator.click(within(again).getByRole('button', { name: /^Sim, R\$/ }));
    }
    expect(await screen.findByText('Caixa aberto com sucesso! :)')).toBeInTheDocument();
    expect(bodies).toEqual([{ path: '/caixas', valor: typedAmount }]);
    // The notice takes Enter for its button.
    await waitFor(() => expect(screen.getByRole('button', { name: 'Fechar' })).toHaveFocus());
    await operator.keyboard('{Enter}');
    expect(await screen.findByRole('heading', { name: 'Eventos' })).toBeInTheDocument();
  });

  it('a withdrawal above R$ 5.000,00 is asked once more with its amount', async () => {
    const user = cashierUser({ cashierSubCash: 'yes' });
    const { bodies } = serveRegister(user, { status: 'aberto', valor: 9000 });
    const operator = userEvent.setup();
    renderWithProviders(<CashierControlScreen />, { ...loggedAs(user), route: '/cashier' });
    await operator.click(await screen.findByRole('button', { name: 'Sangria' }));
    const dialog = await screen.findByRole('dialog', { name: 'Sangria de Caixa' });
    await operator.type(within(dialog).getByLabelText('Valor'), '6000{Enter}');
    const question = await screen.findByRole('dialog', { name: 'Confirme o valor' });
    expect(question).toHaveTextContent(largeAmountQuestion(6000));
    expect(bodies).toEqual([]);
    await operator.click(within(question).getByRole('button', { name: 'Sim, R$ 6.000,00' }));
    expect(await within(dialog).findByText('Operação realizada com sucesso! :)')).toBeVisible();
    expect(bodies).toEqual([{ path: '/caixas/sangria', valor: 6000 }]);
    // The notice takes Enter for "Fechar".
    await waitFor(() =>
      expect(within(dialog).getByRole('button', { name: 'Fechar' })).toHaveFocus(),
    );
    await operator.keyboard('{Enter}');
    await waitFor(() =>
      expect(screen.queryByRole('dialog', { name: 'Sangria de Caixa' })).not.toBeInTheDocument(),
    );
  });
});

describe('cashier control screen', () => {
  it('offers what the permissions allow and asks the PIN before a "yesWithPIN" withdrawal', async () => {
    const user = cashierUser({ cashierAddCash: 'yes', cashierSubCash: 'yesWithPIN' });
    const { bodies } = serveRegister(user, { status: 'aberto', valor: 150 });
    const operator = userEvent.setup();
    renderWithProviders(<CashierControlScreen />, { ...loggedAs(user), route: '/cashier' });

    expect(await screen.findByText('R$ 150,00')).toBeInTheDocument();
    const tiles = ['Reforço de Caixa', 'Sangria', 'Movimentações', 'Fechar Caixa'].filter((name) =>
      screen.queryByRole('button', { name }),
    );
    expect(tiles).toEqual(['Reforço de Caixa', 'Sangria', 'Movimentações']);

    await operator.click(screen.getByRole('button', { name: 'Sangria' }));
    const pin = await screen.findByRole('dialog', { name: 'Autorizar sangria de caixa' });
    await operator.type(within(pin).getByLabelText('PIN'), '9999');
    expect(await within(pin).findByText('O PIN informado é inválido!')).toBeInTheDocument();
    expect(screen.queryByRole('dialog', { name: 'Sangria de Caixa' })).not.toBeInTheDocument();

    await operator.clear(within(pin).getByLabelText('PIN'));
    await operator.type(within(pin).getByLabelText('PIN'), '4321');
    const dialog = await screen.findByRole('dialog', { name: 'Sangria de Caixa' });
    expect(screen.queryByRole('dialog', { name: 'Autorizar sangria de caixa' })).toBeNull();
    // The amount has the focus once the PIN dialog is gone, and keeps it.
    await waitFor(() => expect(within(dialog).getByLabelText('Valor')).toHaveFocus());
    await new Promise((settle) => setTimeout(settle, 300));
    expect(within(dialog).getByLabelText('Valor')).toHaveFocus();

    await operator.type(within(dialog).getByLabelText('Valor'), '30');
    await operator.click(within(dialog).getByRole('button', { name: 'Confirmar' }));
    expect(await within(dialog).findByText('Operação realizada com sucesso! :)')).toBeVisible();
    // The cash box already shows the new amount behind the dialog.
    expect(screen.getByTestId('cash-in-register')).toHaveTextContent('R$ 120,00');
    expect(bodies).toEqual([{ path: '/caixas/sangria', valor: 30 }]);

    // The next opening starts empty: confirming at once sends no amount.
    await operator.click(within(dialog).getByRole('button', { name: 'Fechar' }));
    await operator.click(screen.getByRole('button', { name: 'Reforço de Caixa' }));
    const addition = await screen.findByRole('dialog', { name: 'Reforço de Caixa' });
    expect(within(addition).getByLabelText('Valor')).toHaveValue('');
    await operator.click(within(addition).getByRole('button', { name: 'Confirmar' }));
    expect(await within(addition).findByText('Operação realizada com sucesso! :)')).toBeVisible();
    expect(bodies.at(-1)).toEqual({ path: '/caixas/reforco' });
  });

  it('commits a closing as the dialog closes; home then asks for the opening again', async () => {
    const user = cashierUser({ cashierClose: 'yes' });
    serveRegister(user, { status: 'aberto', valor: 80 });
    const operator = userEvent.setup();
    const { store, unmount } = renderWithProviders(<CashierControlScreen />, {
      ...loggedAs(user),
      route: '/cashier',
    });
    expect(screen.queryByRole('button', { name: 'Sangria' })).toBeNull();

    await operator.click(await screen.findByRole('button', { name: 'Fechar Caixa' }));
    const dialog = await screen.findByRole('dialog', { name: 'Fechar Caixa' });
    // The drawer is counted first; the count matches, so no justification is asked.
    expect(within(dialog).getByText('Conte o dinheiro da gaveta')).toBeVisible();
    await operator.type(within(dialog).getByLabelText('Dinheiro contado'), '80');
    await operator.click(within(dialog).getByRole('button', { name: 'Continuar' }));
    await operator.click(await within(dialog).findByRole('button', { name: 'Fechar caixa' }));
    expect(await within(dialog).findByText('Caixa fechado com sucesso! :)')).toBeVisible();
    await vi.waitFor(() =>
      expect(within(dialog).getByRole('button', { name: 'Fechar' })).toHaveFocus(),
    );
    expect(screen.getByTestId('cash-in-register')).toHaveTextContent('R$ 80,00');

    // Closed: nothing left to do to the register but read it, or go and open it again.
    await operator.keyboard('{Escape}');
    expect(await screen.findByRole('heading', { name: 'Caixa fechado' })).toBeInTheDocument();
    expect(screen.queryByTestId('cash-in-register')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Fechar Caixa' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Movimentações' })).toBeInTheDocument();
    await vi.waitFor(() =>
      expect(screen.getByRole('button', { name: 'Abrir caixa' })).toHaveFocus(),
    );
    unmount();

    renderWithProviders(<HomeScreen />, { store, otherRoutes: ['/login'] });
    expect(await screen.findByRole('heading', { name: 'Abertura de caixa' })).toBeInTheDocument();
    expect(await screen.findByRole('button', { name: 'Abrir caixa' })).toBeEnabled();
  });
});

describe('cashier statement screen', () => {
  const statement = {
    status: 'aberto',
    valor: 180,
    valor_taxa_servico: 0,
    lancamentoList: [
      { tipo: 1, data: '15/12/2026 09:00:00', valor: 100, descricao: 'Abertura de Caixa' },
      { tipo: 3, data: '15/12/2026 10:15:00', valor: 50, descricao: 'Reforço de Caixa' },
      { tipo: 4, data: '15/12/2026 11:30:00', valor: 30, descricao: 'Sangria de Caixa' },
      {
        tipo: 13,
        data: '15/12/2026 11:45:00',
        valor: 20,
        descricao: 'Estorno do pedido 100001',
        formapagamento: { tipo: 'cash', nome: 'Dinheiro' },
      },
      { tipo: 2, data: '15/12/2026 12:00:00', valor: 180, descricao: 'Fechamento de Caixa' },
      { tipo: 5, data: '', valor: 60, descricao: 'Vendas em dinheiro' },
    ],
  };

  it('lists the opening, incomings, outgoings and totals; no service charge row at 0', async () => {
    server.use(http.get(`${SERVICE_URL}/caixas/extrato`, () => HttpResponse.json(statement)));
    renderWithProviders(<CashierBalanceScreen />, { ...loggedAs(cashierUser({})) });
    const rows = async (name: string) =>
      within(await screen.findByRole('region', { name }))
        .getAllByText(/./)
        .map((el) => el.textContent);

    expect(await rows('Abertura de Caixa')).toEqual([
      'Abertura de Caixa',
      'Data',
      '15/12/2026 09:00:00',
      'Operador',
      'Operador',
      'Valor inicial',
      'R$ 100,00',
    ]);
    expect(await rows('Entradas')).toEqual([
      'Entradas',
      '15/12  10:15:00 - Reforço de Caixa',
      '+ R$ 50,00',
      'Vendas em dinheiro',
      '+ R$ 60,00',
    ]);
    expect(await rows('Saídas')).toEqual([
      'Saídas',
      '15/12  11:30:00 - Sangria de Caixa',
      'R$ 30,00',
      '15/12  11:45:00 - Estorno do pedido 100001 (Dinheiro)',
      'R$ 20,00',
    ]);
    expect(await rows('Totais')).toEqual([
      'Totais',
      'Abertura de Caixa',
      '+ R$ 100,00',
      'Total de entradas',
      '+ R$ 110,00',
      'Total de saídas',
      'R$ 50,00',
      'Dinheiro em caixa',
      'R$ 180,00',
    ]);
  });

  it('offers "Atualizar" after a failure and lists the statement once it loads', async () => {
    let failing = true;
    server.use(
      http.get(`${SERVICE_URL}/caixas/extrato`, () =>
        failing
          ? HttpResponse.json({ message: 'Caixa indisponível', errors: [] }, { status: 500 })
          : HttpResponse.json({ ...statement, valor_taxa_servico: 4.5 }),
      ),
    );
    const operator = userEvent.setup();
    renderWithProviders(<CashierBalanceScreen />, { ...loggedAs(cashierUser({})) });
    expect(await screen.findByText('Ops, não foi possível obter o extrato :(')).toBeVisible();
    expect(screen.getByText('Caixa indisponível')).toBeVisible();

    failing = false;
    await act(() => operator.click(screen.getByRole('button', { name: 'Atualizar' })));
    expect(await screen.findByText('Taxa de serviço')).toBeVisible();
    expect(screen.getByText('R$ 4,50')).toBeVisible();
  });
});

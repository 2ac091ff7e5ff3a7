import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it } from 'vitest';
import { FakeHost, printDocumentOf } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { SESSION_USER } from '../../../test/sessionFixture';
import type { RootState } from '../../app/store';
import type { UserRecord } from '../../core/session/sessionTypes';
import { CashierControlScreen } from '../control/CashierControlScreen';

const server = startServiceServer();
const host = installFakeHost(() => new FakeHost({ print: () => 'OK', open_drawer: () => 'OK' }));

const user: UserRecord = {
  ...SESSION_USER,
  name: 'Carla Gerente',
  pontovenda: { id: 7003, nome: 'Gerência' },
  features: { cashier: 'yes', tickets: 'yes', products: 'yes' },
  permissions: { cashierClose: 'yes', cashierAddCash: 'yes', cashierSubCash: 'yes' },
};

// Opened with 100, sold 180 cash and 63 credit, added 50, withdrew 30, refunded 60 cash: 240.
const statement = {
  status: 'aberto',
  valor: 240,
  valor_taxa_servico: 0,
  lancamentoList: [
    { tipo: 1, data: '03/01/2027 08:00:00', valor: 100, descricao: 'Abertura de Caixa' },
    { tipo: 3, data: '03/01/2027 10:00:00', valor: 50, descricao: 'Reforço de Caixa' },
    { tipo: 4, data: '03/01/2027 12:00:00', valor: 30, descricao: 'Sangria de Caixa' },
    {
      tipo: 13,
      data: '03/01/2027 15:00:00',
      valor: 60,
      descricao: 'Estorno do pedido 100001',
      formapagamento: { tipo: 'cash', nome: 'Dinheiro' },
    },
    { tipo: 5, data: '', valor: 180, descricao: 'Vendas em dinheiro' },
    { tipo: 6, data: '', valor: 63, descricao: 'Vendas no cartão de crédito' },
  ],
};

let closings: unknown[] = [];
let slips: unknown[] = [];

beforeEach(() => {
  closings = [];
  slips = [];
  server.use(
    http.get(`${SERVICE_URL}/caixas/saldo`, () =>
      HttpResponse.json({ status: 'aberto', valor: 240 }),
    ),
    http.get(`${SERVICE_URL}/caixas/extrato`, () => HttpResponse.json(statement)),
    http.put(`${SERVICE_URL}/caixas`, async ({ request }) => {
      closings.push(await request.json());
      return HttpResponse.json({ status: 'fechado', valor: 240 });
    }),
    http.post(`${SERVICE_URL}/caixas/sangria`, async ({ request }) => {
      slips.push(await request.json());
      return HttpResponse.json({ status: 'aberto', valor: 190 });
    }),
  );
});

function renderControl() {
  renderWithProviders(<CashierControlScreen />, {
    preloadedState: {
      auth: { status: 'logged', user, error: null },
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
    } as Partial<RootState>,
    route: '/cashier',
  });
  return userEvent.setup();
}

const printed = () =>
  host()
    .callsOf('print')
    .map((call) => printDocumentOf(call.args.payload).job);

describe('the counted close', { timeout: 30_000 }, () => {
  it('a difference asks its justification; the close carries the count; the report prints', async () => {
    const operator = renderControl();
    await operator.click(await screen.findByRole('button', { name: 'Fechar Caixa' }));
    const dialog = await screen.findByRole('dialog', { name: 'Fechar Caixa' });
    expect(within(dialog).getByText('Conte o dinheiro da gaveta')).toBeVisible();
    await waitFor(() => expect(host().callsOf('open_drawer')).toHaveLength(1));
    await operator.type(within(dialog).getByLabelText('Dinheiro contado'), '230');
    await operator.click(within(dialog).getByRole('button', { name: 'Continuar' }));

    const check = await within(dialog).findByRole('group', { name: 'Conferência do caixa' });
    expect(within(check).getByText('R$ 240,00')).toBeInTheDocument();
    expect(within(check).getByText('R$ 230,00')).toBeInTheDocument();
    expect(within(check).getByText('R$ -10,00')).toBeInTheDocument();
    const close = within(dialog).getByRole('button', { name: 'Fechar caixa' });
    expect(close).toBeDisabled();
    await operator.type(
      within(dialog).getByRole('textbox', { name: /Justificativa da diferença/ }),
      'Troco dado a mais',
    );
    await operator.click(close);

    expect(await within(dialog).findByText('Caixa fechado com sucesso! :)')).toBeVisible();
    expect(closings).toEqual([
      { status: 'fechado', valor_contado: 230, justificativa: 'Troco dado a mais' },
    ]);
    await waitFor(() => expect(printed()).toHaveLength(1));
    expect(printed()[0]).toEqual({
      action: 'printClosing',
      payload: expect.objectContaining({
        operador: 'Carla Gerente',
        pontoVenda: 'Gerência (7003)',
        abertura: '03/01/2027 08:00:00',
        justificativa: 'Troco dado a mais',
        valores: {
          abertura: 100,
          vendasDinheiro: 180,
          reforcos: 50,
          sangrias: 30,
          estornosDinheiro: 60,
          esperado: 240,
          contado: 230,
        },
        formas: [
          { nome: 'Vendas em dinheiro', vendas: 180, estornos: 60 },
          { nome: 'Vendas no cartão de crédito', vendas: 63, estornos: 0 },
        ],
      }),
    });
  });

  it('a count that matches closes without a justification', async () => {
    const operator = renderControl();
    await operator.click(await screen.findByRole('button', { name: 'Fechar Caixa' }));
    const dialog = await screen.findByRole('dialog', { name: 'Fechar Caixa' });
    await operator.type(within(dialog).getByLabelText('Dinheiro contado'), '240{Enter}');
    await operator.click(await within(dialog).findByRole('button', { name: 'Fechar caixa' }));
    await within(dialog).findByText('Caixa fechado com sucesso! :)');
    expect(closings).toEqual([{ status: 'fechado', valor_contado: 240 }]);
    expect(within(dialog).queryByRole('textbox', { name: /Justificativa/ })).toBeNull();
  });

  it('a withdrawal prints its slip with the amount, the operator and the reason', async () => {
    const operator = renderControl();
    await operator.click(await screen.findByRole('button', { name: 'Sangria' }));
    const dialog = await screen.findByRole('dialog', { name: 'Sangria de Caixa' });
    await operator.type(within(dialog).getByLabelText('Valor'), '50');
    await operator.type(within(dialog).getByLabelText('Motivo (opcional)'), 'Depósito');
    await operator.click(within(dialog).getByRole('button', { name: 'Confirmar' }));
    await waitFor(() => expect(printed()).toHaveLength(1));
    expect(slips).toEqual([{ valor: 50 }]);
    expect(printed()[0]).toEqual({
      action: 'printCashSlip',
      payload: expect.objectContaining({
        tipo: 'sangria',
        valor: 50,
        operador: 'Carla Gerente',
        motivo: 'Depósito',
      }),
    });
  });
});

import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setupStore } from '../app/store';
import { installFakeHost } from '../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../test/serviceServer';
import { seedStoredSession } from '../../test/sessionFixture';
import { loggedState, makeEvent } from '../catalog/testing/catalogFixtures';
import {
  closeCashier,
  commitTransactionCashier,
  loadBalanceCashier,
  loadCashier,
  openCashier,
  refreshCashier,
  selectCashierCash,
  selectCashierOpen,
} from './cashierSlice';

const server = startServiceServer();
const host = installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

const OPEN = { status: 'aberto', valor: 150 };

/** A logged operator with an event chosen, so clearing it can be seen. */
function storeWith(features?: Record<string, string>, cashier = OPEN) {
  return setupStore({
    ...loggedState(features),
    event: {
      status: 'ready',
      events: [makeEvent()],
      activeEvent: makeEvent(),
      activeEventSession: null,
      error: null,
    },
    cashier: { status: 'ready', cashier, cashierTransaction: null, error: null },
  });
}

function recordRequests() {
  const requests: string[] = [];
  server.events.on('request:start', ({ request }) => {
    requests.push(`${request.method} ${new URL(request.url).pathname}`);
  });
  return requests;
}

describe('without cashier control', () => {
  it('loads an unknown register and refuses a refresh, asking the service nothing', async () => {
    const requests = recordRequests();
    const store = storeWith({ cashier: 'no', tickets: 'yes', products: 'yes' });

    await store.dispatch(loadCashier());
    expect(store.getState().cashier.cashier).toEqual({ status: 'unknown', valor: 0 });
    const before = store.getState().cashier;

    const refresh = await store.dispatch(refreshCashier());
    expect(refresh.payload).toBe('PDV não possui controle de caixa ativo!');
    expect(store.getState().cashier).toBe(before);
    expect(selectCashierCash(store.getState())).toBe(0);
    expect(requests).toEqual([]);
  });
});

describe('opening and closing', () => {
  it('clears the active event even when the opening is refused, and keeps the refusal text', async () => {
    server.use(
      http.post(`${SERVICE_URL}/caixas`, () =>
        HttpResponse.json(
          { message: 'Valor inválido', errors: [{ field: 'valor', message: 'Informe um valor!' }] },
          { status: 400 },
        ),
      ),
    );
    const closed = { status: 'fechado', valor: 0 };
    const store = storeWith(undefined, closed);
    await store.dispatch(openCashier(null));
    expect(store.getState().event.activeEvent).toBeNull();
    expect(store.getState().cashier).toMatchObject({
      status: 'error',
      error: 'Informe um valor!',
      cashier: closed,
      cashierTransaction: null,
    });
  });

  it('sends the amount, or none when the field was empty', async () => {
    const bodies: unknown[] = [];
    server.use(
      http.post(`${SERVICE_URL}/caixas`, async ({ request }) => {
        bodies.push(await request.json());
        return HttpResponse.json({ status: 'aberto', valor: 100 }, { status: 201 });
      }),
    );
    const store = storeWith(undefined, { status: 'fechado', valor: 0 });
    await store.dispatch(openCashier(100));
    await store.dispatch(openCashier(null));
    expect(bodies).toEqual([{ valor: 100 }, {}]);
  });

  it('keeps the register open after a closing until the commit', async () => {
    server.use(
      http.put(`${SERVICE_URL}/caixas`, async ({ request }) => {
        expect(await request.json()).toEqual({ status: 'fechado' });
        return HttpResponse.json({ status: 'fechado', valor: 150 });
      }),
    );
    const store = storeWith();
    await store.dispatch(closeCashier()).unwrap();
    expect(store.getState().event.activeEvent).toBeNull();
    expect(selectCashierOpen(store.getState())).toBe(true);
    expect(selectCashierCash(store.getState())).toBe(150);

    await store.dispatch(commitTransactionCashier()).unwrap();
    expect(selectCashierOpen(store.getState())).toBe(false);
    expect(selectCashierCash(store.getState())).toBe(0);
    expect(store.getState().cashier.cashierTransaction).toBeNull();

    const again = await store.dispatch(commitTransactionCashier());
    expect(again.payload).toBe('Não há transação de caixa ativa!');
    expect(store.getState().cashier.cashier).toEqual({ status: 'fechado', valor: 150 });
  });
});

describe('cashier/loadBalanceCashier', () => {
  it('replaces the register record with the statement', async () => {
    const statement = {
      status: 'aberto',
      valor: 120,
      valor_taxa_servico: 3,
      lancamentoList: [{ tipo: 1, data: '15/12/2026 09:00:00', valor: 100, descricao: 'x' }],
    };
    server.use(http.get(`${SERVICE_URL}/caixas/extrato`, () => HttpResponse.json(statement)));
    const store = storeWith();
    const pending = store.dispatch(loadBalanceCashier());
    expect(store.getState().cashier.status).toBe('loading');
    await pending;
    expect(store.getState().cashier.cashier).toEqual(statement);
    expect(selectCashierCash(store.getState())).toBe(120);
  });

  it('ends an expired session and shows the service text', async () => {
    seedStoredSession(host());
    server.use(
      http.get(`${SERVICE_URL}/caixas/extrato`, () => new HttpResponse(null, { status: 401 })),
      http.put(`${SERVICE_URL}/oauth/token`, () => new HttpResponse(null, { status: 401 })),
    );
    const store = storeWith();
    const refused = await store.dispatch(loadBalanceCashier());
    expect(refused.payload).toBe('Sessão inválida ou expirada. Faça o login e tente novamente.');
    await vi.waitFor(() => expect(store.getState().auth.status).toBe('ready'));
  });
});

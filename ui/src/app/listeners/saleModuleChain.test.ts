import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { seedStoredSession } from '../../../test/sessionFixture';
import { loadEvents, setEventActive, unsetEventActive } from '../../catalog/event/eventSlice';
import {
  cachedData,
  loggedState,
  makeEvent,
  makeSector,
  seedCache,
} from '../../catalog/testing/catalogFixtures';
import { initializeAuth } from '../../core/auth/authSlice';
import { setupStore } from '../store';

const server = startServiceServer();
const host = installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

function serveCatalogue(eventId = 42) {
  const seen: string[] = [];
  server.use(
    http.get(`${SERVICE_URL}/eventos/${eventId}/ingressos/setores`, () => {
      seen.push('sectors');
      return HttpResponse.json([makeSector()]);
    }),
    http.get(`${SERVICE_URL}/eventos/${eventId}/produtos`, () => {
      seen.push('products');
      return HttpResponse.json([
        { id: 1, nome: 'Água', valor: 5, categoria: { id: 1, nome: 'Bebidas' }, estoque: 10 },
      ]);
    }),
  );
  return seen;
}

describe('choosing an event chooses the sale module', () => {
  it('restores the remembered event and module at start and loads its catalogue', async () => {
    seedCache(host(), {
      '@STORAGE_KEY_EVENT_SESSION': 42,
      '@STORAGE_KEY_APP_MODE_SESSION': 'product',
    });
    server.use(
      http.get(`${SERVICE_URL}/eventos`, () =>
        HttpResponse.json([makeEvent({ id: 41 }), makeEvent({ id: 42 })]),
      ),
    );
    const seen = serveCatalogue();
    const store = setupStore(loggedState());
    await store.dispatch(loadEvents());
    await vi.waitFor(() => expect(store.getState().product.status).toBe('ready'));
    expect(store.getState().event.activeEvent?.id).toBe(42);
    expect(store.getState().app.appMode?.id).toBe('product');
    expect(seen).toEqual(['products']);
  });

  it.each([
    ['tickets only for the user', { tickets: 'yes', products: 'no' }, {}, 'ticket', 'sectors'],
    [
      'products only at the event',
      { tickets: 'yes', products: 'yes' },
      { tem_ingresso: 0 },
      'product',
      'products',
    ],
  ])(
    'makes the only available module active at once (%s)',
    async (_case, features, event, module, load) => {
      const seen = serveCatalogue();
      const store = setupStore(loggedState(features));
      await store.dispatch(setEventActive(makeEvent(event)));
      await vi.waitFor(() => expect(seen).toEqual([load]));
      expect(store.getState().app.appMode?.id).toBe(module);
    },
  );

  it.each([
    ['a feature that is not "yes"', { tickets: 'no', products: 'no' }, {}],
    ['a flag given as text', { tickets: 'yes', products: 'no' }, { tem_ingresso: '1' }],
  ])('offers no module for %s', async (_case, features, event) => {
    const store = setupStore(loggedState(features));
    await store.dispatch(setEventActive(makeEvent(event as object)));
    await vi.waitFor(() => expect(store.getState().app.appMode).toBeNull());
  });

  it('ignores a remembered module the event does not offer', async () => {
    seedCache(host(), { '@STORAGE_KEY_APP_MODE_SESSION': 'product' });
    const store = setupStore(loggedState({ tickets: 'yes', products: 'yes' }));
    await store.dispatch(setEventActive(makeEvent({ tem_produto: 0, tem_ingresso: 0 })));
    await vi.waitFor(() =>
      expect(cachedData(host(), '@STORAGE_KEY_APP_MODE_SESSION')).toBeUndefined(),
    );
    expect(store.getState().app.appMode).toBeNull();
  });

  it('leaving the event clears the module, the catalogue and the customer', async () => {
    serveCatalogue();
    const store = setupStore({
      ...loggedState({ tickets: 'yes', products: 'no' }),
      customer: {
        status: 'ready',
        activeCustomer: { id: 3, cpf_cnpj: '52998224725' },
        error: null,
      },
    });
    await store.dispatch(setEventActive(makeEvent()));
    await vi.waitFor(() => expect(store.getState().ticket.sectors.status).toBe('ready'));
    await store.dispatch(unsetEventActive());
    await vi.waitFor(() => expect(store.getState().app.appMode).toBeNull());
    expect(store.getState().ticket.sectors.data).toBeNull();
    expect(store.getState().customer.activeCustomer).toBeNull();
    expect(host().file()).not.toHaveProperty('@CACHE:@STORAGE_KEY_EVENT_SESSION');
  });
});

describe('readiness', () => {
  it.each([
    ['nobody logged in', null, false],
    ['an operator with cashier control', 'yes', true],
  ])('is reached with %s', async (_case, cashier, asksRegister) => {
    const registerRequests: string[] = [];
    server.use(
      http.get(`${SERVICE_URL}/caixas/saldo`, () => {
        registerRequests.push('saldo');
        return HttpResponse.json({ status: 'aberto', valor: 10 });
      }),
      http.get(`${SERVICE_URL}/oauth/token`, () =>
        HttpResponse.json({ user: { features: { cashier } } }),
      ),
    );
    if (cashier) seedStoredSession(host());
    const store = setupStore();
    await store.dispatch(initializeAuth());
    await vi.waitFor(() =>
      expect(store.getState().app.state).toEqual({ authReady: true, cashierReady: true }),
    );
    expect(registerRequests).toHaveLength(asksRegister ? 1 : 0);
  });

  it('is reached even when the register cannot be read', async () => {
    seedStoredSession(host());
    server.use(
      http.get(`${SERVICE_URL}/oauth/token`, () =>
        HttpResponse.json({ user: { features: { cashier: 'yes' } } }),
      ),
      http.get(`${SERVICE_URL}/caixas/saldo`, () =>
        HttpResponse.json({ message: 'Caixa indisponível' }, { status: 404 }),
      ),
    );
    const store = setupStore();
    await store.dispatch(initializeAuth());
    await vi.waitFor(() => expect(store.getState().app.state.cashierReady).toBe(true));
    expect(store.getState().cashier.error).toBe('Caixa indisponível');
  });
});

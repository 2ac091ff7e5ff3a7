import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { seedStoredSession } from '../../../test/sessionFixture';
import { loadEvents } from '../../catalog/event/eventSlice';
import {
  cachedData,
  loggedState,
  makeEvent,
  seedCache,
} from '../../catalog/testing/catalogFixtures';
import { logIn, logOut } from '../../core/auth/authSlice';
import { PRODUCT_MODULE } from '../home/saleModules';
import { setupStore } from '../store';

const server = startServiceServer();
const host = installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

const ACCOUNT_KEYS = [
  '@STORAGE_KEY_EVENTS',
  '@STORAGE_KEY_EVENT_SESSION',
  '@STORAGE_KEY_APP_MODE_SESSION',
  '@STORAGE_KEY_SECTORS-42',
  '@STORAGE_KEY_SECTORS-42-0-5',
  '@STORAGE_KEY_SECTORS-42-s1-5',
  '@STORAGE_KEY_PRODUCTS-42',
  '@STORAGE_KEY_PRODUCTS-43',
];

/** A box office in the middle of a sale: event, module, catalogue, customer and cart. */
function busyTerminal() {
  seedStoredSession(host());
  const event = makeEvent({ id: 42, sessaoList: [{ hash: 's1' } as never] });
  seedCache(host(), {
    '@STORAGE_KEY_EVENTS': [event, makeEvent({ id: 43 })],
    '@STORAGE_KEY_EVENT_SESSION': 42,
    '@STORAGE_KEY_APP_MODE_SESSION': 'product',
    '@STORAGE_KEY_SECTORS-42': [{ id: 5, nome: 'Pista' }],
    '@STORAGE_KEY_SECTORS-42-0-5': { ingressos: [] },
    '@STORAGE_KEY_SECTORS-42-s1-5': { ingressos: [] },
    '@STORAGE_KEY_PRODUCTS-42': [],
    '@STORAGE_KEY_PRODUCTS-43': [],
    '@STORAGE_KEY_PRINTER_STATE': 'kept',
  });
  const store = setupStore({
    ...loggedState(),
    event: {
      status: 'ready',
      events: [event],
      activeEvent: event,
      activeEventSession: { hash: 's1' } as never,
      error: null,
    },
    app: {
      state: { authReady: true, cashierReady: true },
      appMode: PRODUCT_MODULE,
      info: null,
      updater: null,
    },
  });
  // A line in the cart and a customer, whatever their stores look like inside.
  store.dispatch({ type: 'customer/findCustomer/fulfilled', payload: { id: 7, nome: 'Cliente' } });
  return store;
}

function accountLeftovers(store: ReturnType<typeof setupStore>) {
  const state = store.getState();
  return {
    events: state.event.events,
    activeEvent: state.event.activeEvent,
    activeEventSession: state.event.activeEventSession,
    appMode: state.app.appMode,
    products: state.product.products,
    sectors: state.ticket.sectors.data,
    customer: state.customer.activeCustomer,
    cartItems: state.cart.items,
    cache: ACCOUNT_KEYS.filter((key) => cachedData(host(), key) !== undefined),
  };
}

const EMPTY = {
  events: [],
  activeEvent: null,
  activeEventSession: null,
  appMode: null,
  products: [],
  sectors: null,
  customer: null,
  cartItems: [],
  cache: [],
};

describe('nothing crosses accounts', () => {
  type Store = ReturnType<typeof setupStore>;
  it.each<[string, (store: Store) => Promise<unknown>]>([
    ['a logout', (store) => store.dispatch(logOut())],
    ['a session-expired logout', (store) => store.dispatch(logOut({ sessionExpired: true }))],
    [
      'the start of a login',
      (store) => store.dispatch(logIn({ username: 'bar', password: 'bar123' })),
    ],
  ])('%s empties the catalogue, the sale and the remembered choices', async (_case, action) => {
    server.use(
      http.post(`${SERVICE_URL}/oauth/token`, () =>
        HttpResponse.json({ message: 'Usuário ou senha inválidos.' }, { status: 404 }),
      ),
    );
    const store = busyTerminal();
    expect(accountLeftovers(store)).toMatchObject({ customer: { id: 7 }, cache: ACCOUNT_KEYS });
    await action(store);
    await vi.waitFor(() => expect(accountLeftovers(store)).toEqual(EMPTY));
    expect(cachedData(host(), '@STORAGE_KEY_PRINTER_STATE')).toBe('kept');
  });

  it('shows the next account only its own events, asked of the service', async () => {
    const store = busyTerminal();
    await store.dispatch(logOut());
    await vi.waitFor(() => expect(accountLeftovers(store).cache).toEqual([]));
    server.use(
      http.get(`${SERVICE_URL}/eventos`, () =>
        HttpResponse.json([makeEvent({ id: 105, titulo: 'Bar do Festival' })]),
      ),
    );
    const events = await store.dispatch(loadEvents()).unwrap();
    expect(events.map((event) => event.id)).toEqual([105]);
    expect(store.getState().event.activeEvent).toBeNull();
  });
});

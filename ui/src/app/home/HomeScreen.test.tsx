import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { seedStoredSession, SESSION_USER } from '../../../test/sessionFixture';
import type { EventRecord } from '../../catalog/event/eventTypes';
import { makeEvent, makeSector } from '../../catalog/testing/catalogFixtures';
import type { RootState } from '../store';
import { HomeScreen } from './HomeScreen';
import { PRODUCT_MODULE, TICKET_MODULE } from './saleModules';

const server = startServiceServer();
const host = installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

interface Setup {
  features?: Record<string, string>;
  register?: string;
  events?: EventRecord[];
  state?: Partial<RootState>;
}

function showHome({ features = {}, register = 'aberto', events = [], state = {} }: Setup) {
  const user = {
    ...SESSION_USER,
    features: { cashier: 'no', tickets: 'yes', products: 'yes', ...features },
  };
  seedStoredSession(host());
  server.use(
    http.get(`${SERVICE_URL}/oauth/token`, () => HttpResponse.json({ user })),
    http.get(`${SERVICE_URL}/caixas/saldo`, () =>
      HttpResponse.json({ status: register, valor: 0 }),
    ),
    http.get(`${SERVICE_URL}/eventos`, () => HttpResponse.json(events)),
    http.get(`${SERVICE_URL}/eventos/:id/ingressos/setores`, () =>
      HttpResponse.json([makeSector()]),
    ),
    http.get(`${SERVICE_URL}/eventos/:id/produtos`, () => HttpResponse.json([])),
  );
  return renderWithProviders(<HomeScreen />, {
    otherRoutes: ['/login', '/sales/tickets'],
    preloadedState: { auth: { status: 'logged', user, error: null }, ...state },
  });
}

const activeEventState = (event: EventRecord, appMode: RootState['app']['appMode'] = null) => ({
  event: {
    status: 'ready' as const,
    events: [event],
    activeEvent: event,
    activeEventSession: null,
    error: null,
  },
  app: { state: { authReady: false, cashierReady: false }, appMode, info: null, updater: null },
});

describe('HomeScreen', () => {
  it('waits for the start-up, then closes the splash window', async () => {
    showHome({ events: [makeEvent({ id: 1 }), makeEvent({ id: 2, titulo: 'Outro' })] });
    expect(screen.getByText('Aguarde enquanto a aplicação é carregada...')).toBeInTheDocument();
    expect(await screen.findByRole('heading', { name: 'Eventos' })).toBeInTheDocument();
    expect(host().callsOf('close_splashscreen')).toHaveLength(1);
  });

  it('asks for the register to be opened first under cashier control', async () => {
    showHome({ features: { cashier: 'yes' }, register: 'fechado', events: [makeEvent()] });
    expect(await screen.findByRole('heading', { name: 'Abertura de caixa' })).toBeInTheDocument();
  });

  it('goes to the login when nobody is logged in, asking the service for nothing', async () => {
    const requested: string[] = [];
    const record = ({ request }: { request: Request }) => void requested.push(request.url);
    server.events.on('request:start', record);
    const { router } = renderWithProviders(<HomeScreen />, { otherRoutes: ['/login'] });
    await vi.waitFor(() => expect(router.state.location.pathname).toBe('/login'));
    server.events.removeListener('request:start', record);
    expect(requested).toEqual([]);
  });

  it('chooses an only "unico" event and its only module, and offers neither change', async () => {
    const user = userEvent.setup();
    const { router } = showHome({
      features: { products: 'no' },
      events: [makeEvent({ tipo: 'unico', titulo: 'Show Único' })],
    });
    expect(await screen.findByRole('heading', { name: 'Show Único' })).toBeInTheDocument();
    await user.click(await screen.findByRole('button', { name: 'Vender' }));
    expect(router.state.location.pathname).toBe('/sales/tickets');
    expect(screen.queryByRole('button', { name: 'Trocar evento' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Trocar tipo' })).toBeNull();
  });

  it('offers both modules and goes back to the events', async () => {
    const user = userEvent.setup();
    const event = makeEvent({ titulo: 'Feira' });
    const { store } = showHome({ events: [event], state: activeEventState(event) });
    // Each screen opens with the focus on its main control: the first module, then "Vender".
    const first = await screen.findByRole('button', { name: 'Ingressos' });
    await waitFor(() => expect(first).toHaveFocus());
    await user.click(await screen.findByRole('button', { name: 'Produtos' }));
    expect(await screen.findByRole('button', { name: 'Trocar tipo' })).toBeInTheDocument();
    await waitFor(() => expect(screen.getByRole('button', { name: 'Vender' })).toHaveFocus());
    expect(store.getState().app.appMode).toEqual(PRODUCT_MODULE);
    await user.click(screen.getByRole('button', { name: 'Trocar tipo' }));
    await user.click(await screen.findByRole('button', { name: 'Voltar para a lista de eventos' }));
    expect(await screen.findByRole('heading', { name: 'Eventos' })).toBeInTheDocument();
    await waitFor(() => expect(screen.getByRole('button', { name: /^Feira/ })).toHaveFocus());
  });

  it('says so when the user may sell nothing at the event, and still goes back', async () => {
    const user = userEvent.setup();
    const event = makeEvent({ tem_ingresso: 0, tem_produto: 0 });
    showHome({ events: [event, makeEvent({ id: 2 })], state: activeEventState(event) });
    expect(await screen.findByText('Nenhuma opção disponível!')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Voltar para a lista de eventos' }));
    expect(await screen.findByRole('heading', { name: 'Eventos' })).toBeInTheDocument();
  });

  it('shows the sale home of a chosen module with the cash register tile', async () => {
    const event = makeEvent({ titulo: 'Feira', data: 'Sábado, 13/07' });
    showHome({
      features: { cashier: 'yes' },
      events: [event],
      state: activeEventState(event, TICKET_MODULE),
    });
    expect(await screen.findByRole('button', { name: 'Caixa' })).toBeInTheDocument();
    expect(screen.getByText('Sábado, 13/07')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Trocar tipo' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Trocar evento' })).toBeInTheDocument();
  });
});

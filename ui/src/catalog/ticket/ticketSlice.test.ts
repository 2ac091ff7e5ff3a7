import { delay, http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setupStore } from '../../app/store';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { setEventActive, setEventSessionActive } from '../event/eventSlice';
import type { EventRecord } from '../event/eventTypes';
import { cachedData, loggedState, makeEvent, makeSector } from '../testing/catalogFixtures';
import {
  loadTicketSectors,
  refreshTicketsBySector,
  selectActiveSectorTickets,
  setTicketSectorActive,
  unsetTicketSectorActive,
} from './ticketSlice';

const server = startServiceServer();
const host = installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

const SESSION = {
  hash: 'ab1',
  data: '12/07/2024',
  dia: 'sexta',
  hora_inicio: '20:30',
  timestamp: 0,
};

/** A store whose event is already active, as after the operator chose it. */
function storeWithEvent(event: Partial<EventRecord>) {
  return setupStore({
    ...loggedState({ tickets: 'no', products: 'no' }),
    event: {
      status: 'ready',
      events: [],
      activeEvent: makeEvent(event),
      activeEventSession: null,
      error: null,
    },
  });
}

function availability(placeName: string) {
  return {
    tipoingressoList: [{ id: 1, nome: 'Inteira', valor: 10 }],
    areaList: [{ id: 1, nome: placeName, quantidade_lugar: 4 }],
  };
}

describe('availability of a sector', () => {
  it.each([
    ['with an event session', { tem_sessao: 1 }, SESSION, 'ab1', '@STORAGE_KEY_SECTORS-9-ab1-5'],
    ['without event sessions', { tem_sessao: 0 }, null, null, '@STORAGE_KEY_SECTORS-9-0-5'],
  ])('is asked and cached %s', async (_case, event, session, query, key) => {
    const queries: (string | null)[] = [];
    server.use(
      http.get(`${SERVICE_URL}/eventos/9/ingressos/setores/5`, ({ request }) => {
        queries.push(new URL(request.url).searchParams.get('sessao'));
        return HttpResponse.json(availability('A'));
      }),
    );
    const store = storeWithEvent({ id: 9, ...event });
    if (session) await store.dispatch(setEventSessionActive(session));
    await store.dispatch(setTicketSectorActive(makeSector({ id: 5 })));
    await vi.waitFor(() =>
      expect(selectActiveSectorTickets(store.getState()).status).toBe('ready'),
    );
    expect(queries).toEqual([query]);
    expect(cachedData(host(), key)).toEqual(availability('A'));
    expect(store.getState().ticket.sectorActive?.session ?? null).toEqual(session);
  });

  it('never shows a late answer for a sector that is no longer active', async () => {
    server.use(
      http.get(`${SERVICE_URL}/eventos/9/ingressos/setores/:sector`, async ({ params }) => {
        if (params.sector === '5') await delay(150);
        return HttpResponse.json(availability(`lugar do setor ${String(params.sector)}`));
      }),
    );
    const store = storeWithEvent({ id: 9 });
    const slow = store.dispatch(setTicketSectorActive(makeSector({ id: 5 })));
    await store.dispatch(unsetTicketSectorActive());
    await store.dispatch(setTicketSectorActive(makeSector({ id: 6 })));
    await vi.waitFor(() =>
      expect(selectActiveSectorTickets(store.getState()).status).toBe('ready'),
    );
    await slow;
    await delay(250);
    const shown = selectActiveSectorTickets(store.getState()).data;
    expect(shown?.areaList?.[0].nome).toBe('lugar do setor 6');
  });

  it('drops the active sector when the event session changes', async () => {
    server.use(
      http.get(`${SERVICE_URL}/eventos/9/ingressos/setores/5`, () =>
        HttpResponse.json(availability('A')),
      ),
    );
    const store = storeWithEvent({ id: 9, tem_sessao: 1 });
    await store.dispatch(setEventSessionActive(SESSION));
    await store.dispatch(setTicketSectorActive(makeSector({ id: 5 })));
    await store.dispatch(setEventSessionActive({ ...SESSION, hash: 'cd2' }));
    expect(store.getState().ticket.sectorActive).toBeNull();
  });

  it('keeps what is shown when a refresh fails', async () => {
    let fail = false;
    server.use(
      http.get(`${SERVICE_URL}/eventos/9/ingressos/setores/5`, () =>
        fail
          ? HttpResponse.json({ message: 'fora' }, { status: 500 })
          : HttpResponse.json(availability('A')),
      ),
    );
    const store = storeWithEvent({ id: 9 });
    await store.dispatch(setTicketSectorActive(makeSector({ id: 5 })));
    await vi.waitFor(() =>
      expect(selectActiveSectorTickets(store.getState()).status).toBe('ready'),
    );
    const before = store.getState().ticket.tickets;
    fail = true;
    await store.dispatch(refreshTicketsBySector());
    expect(store.getState().ticket.tickets).toBe(before);
  });
});

describe('the only sector chosen by itself', () => {
  it.each([
    ['a "simples" event with one sector', { tipo: 'simples' }, [makeSector()], 5],
    [
      'a "simples" event with two sectors',
      { tipo: 'simples' },
      [makeSector(), makeSector({ id: 6 })],
      null,
    ],
    ['another kind of event with one sector', { tipo: 'normal' }, [makeSector()], null],
    [
      'a "simples" event with sessions, before a session is chosen',
      { tipo: 'simples', tem_sessao: 1 },
      [makeSector()],
      null,
    ],
  ])('%s', async (_case, event, sectors, activeId) => {
    server.use(
      http.get(`${SERVICE_URL}/eventos/42/ingressos/setores`, () => HttpResponse.json(sectors)),
      http.get(`${SERVICE_URL}/eventos/42/ingressos/setores/5`, () =>
        HttpResponse.json(availability('A')),
      ),
    );
    const store = storeWithEvent(event);
    await store.dispatch(loadTicketSectors());
    await delay(20);
    expect(store.getState().ticket.sectorActive?.id ?? null).toBe(activeId);
    expect(cachedData(host(), '@STORAGE_KEY_SECTORS-42')).toEqual(sectors);
  });

  it('a "simples" event with sessions and one sector gets it once a session is chosen', async () => {
    server.use(
      http.get(`${SERVICE_URL}/eventos/42/ingressos/setores`, () =>
        HttpResponse.json([makeSector()]),
      ),
      http.get(`${SERVICE_URL}/eventos/42/ingressos/setores/5`, () =>
        HttpResponse.json(availability('A')),
      ),
    );
    const store = setupStore(loggedState({ tickets: 'yes', products: 'no' }));
    await store.dispatch(setEventActive(makeEvent({ tipo: 'simples', tem_sessao: 1 })));
    await vi.waitFor(() => expect(store.getState().ticket.sectors.status).toBe('ready'));
    expect(store.getState().ticket.sectorActive).toBeNull();
    await store.dispatch(setEventSessionActive(SESSION));
    await vi.waitFor(() => expect(store.getState().ticket.sectorActive?.session?.hash).toBe('ab1'));
  });

  it('fails without an active event', async () => {
    const store = setupStore();
    await store.dispatch(loadTicketSectors());
    expect(store.getState().ticket.sectors).toMatchObject({
      status: 'error',
      error: 'Nenhum evento selecionado para obter os setores disponíveis!',
    });
  });
});

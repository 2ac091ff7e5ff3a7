import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setupStore } from '../../app/store';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { cachedData, loggedState, makeEvent, seedCache } from '../testing/catalogFixtures';
import {
  EVENT_SAVE_FAILED_TEXT,
  loadEvents,
  selectMayChangeEvent,
  setEventActive,
  upcomingEventSessions,
} from './eventSlice';
import type { EventRecord } from './eventTypes';

const server = startServiceServer();
const host = installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

function serveEvents(events: EventRecord[] | (() => Response)) {
  const requests: URL[] = [];
  server.use(
    http.get(`${SERVICE_URL}/eventos`, ({ request }) => {
      requests.push(new URL(request.url));
      return typeof events === 'function' ? events() : HttpResponse.json(events);
    }),
  );
  return requests;
}

describe('events/loadEvents', () => {
  it('asks for every kind, caches a list for an hour and serves the next load from it', async () => {
    const requests = serveEvents([makeEvent({ id: 1 }), makeEvent({ id: 2 })]);
    const store = setupStore(loggedState());
    await store.dispatch(loadEvents()).unwrap();
    await store.dispatch(loadEvents()).unwrap();
    expect(requests.map((url) => url.searchParams.get('tipo'))).toEqual(['todos']);
    expect(cachedData(host(), '@STORAGE_KEY_EVENTS')).toHaveLength(2);

    await store.dispatch(loadEvents({ useCache: false })).unwrap();
    expect(requests).toHaveLength(2);
    expect(store.getState().event).toMatchObject({ status: 'ready', error: null });
  });

  it('does not cache an empty list', async () => {
    const requests = serveEvents([]);
    const store = setupStore(loggedState());
    await store.dispatch(loadEvents());
    await store.dispatch(loadEvents());
    expect(requests).toHaveLength(2);
    expect(host().file()).not.toHaveProperty('@CACHE:@STORAGE_KEY_EVENTS');
  });

  it.each([
    ['a single "unico" event is chosen by itself', 'unico', 42, false],
    ['a single "simples" event waits for the operator', 'simples', null, true],
  ])('%s', async (_case, tipo, activeId, mayChange) => {
    serveEvents([makeEvent({ id: 42, tipo })]);
    const store = setupStore(loggedState());
    await store.dispatch(loadEvents());
    await vi.waitFor(() => expect(store.getState().event.activeEvent?.id ?? null).toBe(activeId));
    expect(selectMayChangeEvent(store.getState())).toBe(mayChange);
  });

  it('restores the remembered event, keeping an active record with that id as it is', async () => {
    seedCache(host(), { '@STORAGE_KEY_EVENT_SESSION': 42 });
    serveEvents([makeEvent({ id: 41 }), makeEvent({ id: 42, titulo: 'Novo título' })]);
    const store = setupStore(loggedState());
    await store.dispatch(loadEvents());
    await vi.waitFor(() => expect(store.getState().event.activeEvent?.titulo).toBe('Novo título'));

    const chosen = makeEvent({ id: 42, titulo: 'Escolhido antes' });
    await store.dispatch(setEventActive(chosen));
    await store.dispatch(loadEvents({ useCache: false }));
    expect(store.getState().event.activeEvent).toEqual(chosen);
  });

  it('ignores a remembered id that is no longer listed', async () => {
    seedCache(host(), { '@STORAGE_KEY_EVENT_SESSION': 7 });
    serveEvents([makeEvent({ id: 41 }), makeEvent({ id: 42 })]);
    const store = setupStore(loggedState());
    await store.dispatch(loadEvents());
    expect(store.getState().event.activeEvent).toBeNull();
  });

  it('keeps the previous list on failure and shows "Error: " and the error text', async () => {
    serveEvents([makeEvent({ id: 1 })]);
    const store = setupStore(loggedState());
    await store.dispatch(loadEvents());
    serveEvents(() => HttpResponse.json({ message: 'Banco fora do ar' }, { status: 500 }));
    await store.dispatch(loadEvents({ useCache: false }));
    expect(store.getState().event).toMatchObject({
      status: 'error',
      error: 'Error: Banco fora do ar',
      events: [{ id: 1 }],
    });
  });

  it('ends the session when the service refuses the login', async () => {
    serveEvents(() => new HttpResponse(null, { status: 401 }));
    const store = setupStore(loggedState());
    await store.dispatch(loadEvents());
    expect(store.getState().event.error).toBe(
      'Error: Sessão inválida ou expirada. Faça o login e tente novamente.',
    );
    await vi.waitFor(() => expect(store.getState().auth.status).toBe('ready'));
  });
});

describe('setEventActive', () => {
  it('remembers the event id for a day and clears the event session', async () => {
    const store = setupStore();
    await store.dispatch(setEventActive(makeEvent({ id: 9 })));
    const entry = JSON.parse(host().file()['@CACHE:@STORAGE_KEY_EVENT_SESSION'] as string);
    expect(entry.data).toBe(9);
    expect(entry.ttl - Date.now() / 1000).toBeCloseTo(86400, 0);
    expect(store.getState().event.activeEventSession).toBeNull();
  });
});

describe('upcomingEventSessions', () => {
  const now = 1_720_000_000;
  const session = (timestamp: number | string) => ({
    hash: String(timestamp),
    data: '12/07/2024',
    dia: 'sexta-feira',
    hora_inicio: '20:30',
    timestamp,
  });

  it.each([
    ['starting this second', now, true],
    ['given as text', String(now + 60), true],
    ['started a second ago', now - 1, false],
  ])('offers a session %s: %s', (_case, timestamp, offered) => {
    const event = makeEvent({ sessaoList: [session(timestamp)] });
    expect(upcomingEventSessions(event, now)).toHaveLength(offered ? 1 : 0);
  });

  it('is empty without an active event', () => {
    expect(upcomingEventSessions(null, now)).toEqual([]);
  });
});

describe('events/setEventActive', () => {
  it('chooses the event only once the host remembered it, and again after a full disk', async () => {
    const store = setupStore(loggedState());
    const event = makeEvent({ id: 7 });
    host().settingsWritable = false;
    await expect(store.dispatch(setEventActive(event)).unwrap()).rejects.toMatchObject({
      message: EVENT_SAVE_FAILED_TEXT,
    });
    expect(store.getState().event.activeEvent).toBeNull();

    host().settingsWritable = true;
    await store.dispatch(setEventActive(event)).unwrap();
    expect(store.getState().event.activeEvent).toMatchObject({ id: 7 });
    expect(cachedData(host(), '@STORAGE_KEY_EVENT_SESSION')).toBe(7);
  });
});

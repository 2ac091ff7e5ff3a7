import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setupStore } from '../../app/store';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { SESSION_USER, seedStoredSession } from '../../../test/sessionFixture';
import { SessionStore } from '../session/SessionStore';
import { initializeAuth, logIn, logOut, refreshUser } from './authSlice';

const server = startServiceServer();
const host = installFakeHost();

beforeEach(() => {
  SessionStore.sessionData = null;
  SessionStore.sessionStarted = false;
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

function recordTokenRequests() {
  const seen: string[] = [];
  server.use(
    http.put(`${SERVICE_URL}/oauth/token`, () => {
      seen.push('renew');
      return HttpResponse.json({ access_token: 'a2', refresh_token: 'r2', expires_in: 3600 });
    }),
    http.get(`${SERVICE_URL}/oauth/token`, () => {
      seen.push('refresh user');
      return HttpResponse.json({ user: { ...SESSION_USER, name: 'Renovado' } });
    }),
  );
  return seen;
}

describe('auth/initializeAuth', () => {
  it.each([
    ['500 ms', 500, ['renew', 'refresh user']],
    ['2 s', 2000, ['refresh user']],
  ])('with the expiry %s ahead asks for %j', async (_case, ahead, requests) => {
    seedStoredSession(host(), { expiresIn: Date.now() + ahead });
    const seen = recordTokenRequests();
    const store = setupStore();
    await store.dispatch(initializeAuth());
    expect(seen).toEqual(requests);
    expect(store.getState().auth).toMatchObject({ status: 'logged', user: { name: 'Renovado' } });
  });

  it('destroys a session whose renewal is refused, and the login screen is told why', async () => {
    seedStoredSession(host(), { expiresIn: Date.now() - 1 });
    server.use(
      http.put(`${SERVICE_URL}/oauth/token`, () => new HttpResponse(null, { status: 401 })),
    );
    const store = setupStore();
    await store.dispatch(initializeAuth());
    expect(store.getState().auth).toMatchObject({ status: 'ready', sessionExpired: true });
    expect(host().file()).not.toHaveProperty('@STORAGE_KEY_USER_SESSION');
  });

  it('says nothing of an expired session when nobody was logged in', async () => {
    const store = setupStore();
    await store.dispatch(initializeAuth());
    expect(store.getState().auth.status).toBe('ready');
    expect(store.getState().auth.sessionExpired).toBeFalsy();
  });
});

describe('auth/logIn', () => {
  const loginAnswer = (body: Record<string, unknown>) =>
    server.use(http.post(`${SERVICE_URL}/oauth/token`, () => HttpResponse.json(body)));

  it('logs in, stores the session and remembers the user name', async () => {
    loginAnswer({
      client_id: 'c',
      access_token: 'a',
      refresh_token: 'r',
      expires_in: 3600,
      user: SESSION_USER,
    });
    const store = setupStore();
    await store.dispatch(logIn({ username: 'caixa1', password: 'pw' })).unwrap();
    expect(store.getState().auth).toMatchObject({ status: 'logged', error: null });
    await vi.waitFor(() => expect(host().file()['@STORAGE_KEY_USERNAME_LOGIN']).toBe('caixa1'));
  });

  it.each([
    [
      'an answer without user',
      () => loginAnswer({ client_id: 'c', access_token: 'a', refresh_token: 'r', expires_in: 1 }),
      'User não identificado.',
    ],
    [
      'a refusal of the service',
      () =>
        server.use(
          http.post(`${SERVICE_URL}/oauth/token`, () =>
            HttpResponse.json(
              { message: 'Credenciais', errors: [{ field: 'senha', message: 'Senha incorreta' }] },
              { status: 400 },
            ),
          ),
        ),
      'Senha incorreta',
    ],
  ])('fails on %s with its text and stores nothing', async (_case, answer, text) => {
    answer();
    const store = setupStore();
    await store.dispatch(logIn({ username: 'caixa1', password: 'pw' }));
    expect(store.getState().auth).toMatchObject({ status: 'error', error: text });
    expect(host().callsOf('store_set')).toEqual([]);
    expect(host().secrets.size).toBe(0);
  });
});

describe('auth/refreshUser', () => {
  it('keeps the user and the logged status when the network is down', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout'] });
    seedStoredSession(host());
    server.use(http.get(`${SERVICE_URL}/oauth/token`, () => HttpResponse.error()));
    const store = setupStore({
      auth: { status: 'logged', user: SESSION_USER, error: null },
    });
    const outcome = store.dispatch(refreshUser());
    await vi.advanceTimersByTimeAsync(61_000);
    const action = await outcome;
    vi.useRealTimers();
    expect(action.payload).toBe(
      'Não foi possível conectar com o servidor. Verifique a conexão com a internet e tente novamente.',
    );
    expect(store.getState().auth).toMatchObject({ status: 'logged', user: SESSION_USER });
  });

  it('logs out as session expired on "unauthorized"', async () => {
    seedStoredSession(host());
    server.use(
      http.get(`${SERVICE_URL}/oauth/token`, () => new HttpResponse(null, { status: 401 })),
    );
    const store = setupStore({ auth: { status: 'logged', user: SESSION_USER, error: null } });
    await store.dispatch(refreshUser());
    await vi.waitFor(() => expect(store.getState().auth.status).toBe('ready'));
    expect(store.getState().auth.user).toBeNull();
  });
});

describe('auth/logOut', () => {
  it('forgets the session and the user name without asking the service', async () => {
    seedStoredSession(host());
    const store = setupStore({ auth: { status: 'logged', user: SESSION_USER, error: null } });
    await store.dispatch(logOut());
    expect(store.getState().auth).toEqual({
      status: 'ready',
      user: null,
      error: null,
      sessionExpired: false,
    });
    expect(host().file()).toEqual({});
  });
});

import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { SESSION_USER } from '../../../test/sessionFixture';
import { SessionStoreService } from './SessionStore';

const host = installFakeHost();
const KEY = '@STORAGE_KEY_USER_SESSION';
const body = {
  client_id: 'client-9',
  access_token: 'access-1',
  refresh_token: 'refresh-1',
  expires_in: '3600',
  user: SESSION_USER,
};

afterEach(() => vi.useRealTimers());

describe('startSession', () => {
  it.each<[string, unknown, string]>([
    ['a body that is not a record', 'texto', 'Dados da sessão inválido.'],
    ['an empty record', {}, 'Client ID não identificado.'],
    ['no access token', { ...body, access_token: '' }, 'Access Token não identificado.'],
    ['no refresh token', { ...body, refresh_token: null }, 'Refresh Token não identificado.'],
    ['no expiry', { ...body, expires_in: 0 }, 'Expires não identificado.'],
    ['no user', { ...body, user: undefined }, 'User não identificado.'],
  ])('refuses %s, storing nothing', async (_case, given, message) => {
    const session = new SessionStoreService();
    await expect(session.startSession(given)).rejects.toThrow(message);
    expect(host().calls).toEqual([]);
  });

  it('keeps the credentials in the keychain and the rest, with the expiry, in the settings file', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(1_000_000);
    await new SessionStoreService().startSession(body);
    const stored = host().file()[KEY] as Record<string, unknown>;
    expect(stored.expires_in).toBe(1_000_000 + 3_600_000);
    const sentToStore = JSON.stringify(host().callsOf('store_set'));
    for (const secret of ['access-1', 'refresh-1', 'digest-of-pin']) {
      expect(sentToStore).not.toContain(secret);
    }
    expect(Object.fromEntries(host().secrets)).toEqual({
      'pdv.access_token': 'access-1',
      'pdv.refresh_token': 'refresh-1',
      'pdv.pin_digest': 'digest-of-pin',
    });
    const reread = new SessionStoreService();
    expect(await reread.getAccessToken()).toBe('access-1');
    expect((await reread.getUser())?.settings?.permission?.pin).toBe('digest-of-pin');
  });
});

describe('initialize', () => {
  it('moves the credentials of an older stored record out of the settings file', async () => {
    host().seedFile({ [KEY]: { ...body, expires_in: 5_000 } });
    const session = new SessionStoreService();
    expect(await session.initialize()).toBe(true);
    expect(await session.getRefreshToken()).toBe('refresh-1');
    const file = JSON.stringify(host().file());
    expect(file).not.toMatch(/access-1|refresh-1|digest-of-pin/);
    expect(host().secrets.get('pdv.pin_digest')).toBe('digest-of-pin');
  });

  it('keeps the credentials in memory only, with a warning, when the keychain is unreachable', async () => {
    host().keychainReachable = false;
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const session = new SessionStoreService();
    await session.startSession(body);
    expect(JSON.stringify(host().file())).not.toMatch(/access-1|refresh-1|digest-of-pin/);
    expect(await session.getAccessToken()).toBe('access-1');
    expect(warn).toHaveBeenCalledTimes(1);
    expect(JSON.stringify(warn.mock.calls)).not.toContain('access-1');
  });

  it('reads a stored half without its credentials as no session', async () => {
    host().seedFile({ [KEY]: { client_id: 'c', expires_in: 5, user: { name: 'Operador' } } });
    expect(await new SessionStoreService().initialize()).toBe(false);
  });
});

describe('destroySession', () => {
  it('removes both halves', async () => {
    const session = new SessionStoreService();
    await session.startSession(body);
    await session.destroySession();
    expect(host().file()).not.toHaveProperty(KEY);
    expect(host().secrets.size).toBe(0);
    expect(await session.getUser()).toBeNull();
  });
});

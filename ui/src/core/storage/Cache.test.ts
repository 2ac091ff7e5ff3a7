import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { Cache, CacheService } from './Cache';
import { SettingsStore } from './SettingsStore';
import { sectorAvailabilityKey, sectorListKey } from './storageKeys';

const host = installFakeHost();
const T = 1_760_000_000_123; // an instant in milliseconds

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(T);
});
afterEach(() => vi.useRealTimers());

describe('Cache', () => {
  it('writes JSON text of data and a fractional expiry under the prefix, and saves the file', async () => {
    await Cache.set('@STORAGE_KEY_EVENTS', [{ id: 1 }], CacheService.EXPIRES_IN_1_DAY);
    const stored = host().file()['@CACHE:@STORAGE_KEY_EVENTS'];
    expect(typeof stored).toBe('string');
    expect(JSON.parse(stored as string)).toEqual({ data: [{ id: 1 }], ttl: T / 1000 + 86400 });
  });

  it('reads an entry until the exact second of its expiry, then removes it', async () => {
    await Cache.set('k', 'v', 60);
    vi.setSystemTime(T + 60_000);
    expect(await Cache.get('k')).toBe('v');
    vi.setSystemTime(T + 60_001);
    expect(await Cache.get('k')).toBeNull();
    expect(host().file()).not.toHaveProperty('@CACHE:k');
  });

  it.each([
    ['a never written key', undefined],
    ['a cached null', JSON.stringify({ data: null, ttl: T / 1000 + 10 })],
  ])('reads %s as absent', async (_case, stored) => {
    if (stored !== undefined) host().seedFile({ '@CACHE:k': stored });
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(await Cache.get('k')).toBeNull();
    expect(errors).not.toHaveBeenCalled();
  });

  it.each([
    ['an object', { data: 1, ttl: T }],
    ['text that is not JSON', '{data'],
  ])('reads %s under a cache key as absent and leaves it in place', async (_case, stored) => {
    host().seedFile({ '@CACHE:k': stored });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(await Cache.get('k')).toBeNull();
    expect(host().callsOf('store_delete')).toEqual([]);
  });

  it('names the sector keys by event, session and sector', () => {
    expect(Cache._getKey(sectorListKey(7))).toBe('@CACHE:@STORAGE_KEY_SECTORS-7');
    expect(Cache._getKey(sectorAvailabilityKey(7, null, 12))).toBe(
      '@CACHE:@STORAGE_KEY_SECTORS-7-0-12',
    );
  });
});

describe('SettingsStore', () => {
  it('never throws: a failing host reads as null and false, logging the key only', async () => {
    const broken = host();
    broken.postMessage = () => Promise.reject('disk full');
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(await SettingsStore.save('@STORAGE_KEY_USER_SESSION', 'secret-value')).toBe(false);
    expect(await SettingsStore.get('@STORAGE_KEY_USER_SESSION')).toBeNull();
    expect(await SettingsStore.remove('@STORAGE_KEY_USER_SESSION')).toBe(false);
    expect(JSON.stringify(errors.mock.calls)).not.toContain('secret-value');
    expect(errors).toHaveBeenCalledWith('Key: @STORAGE_KEY_USER_SESSION', expect.anything());
  });
});

import type { JsonValue } from '../../native';
import { logError } from '../log';
import { SettingsStore, type SettingsStoreService } from './SettingsStore';

interface CacheEntry {
  data: JsonValue;
  ttl: number;
}

const nowInSeconds = () => Date.now() / 1000;

/** Expiring entries kept in the settings file as JSON text of {data, ttl}. */
export class CacheService {
  static readonly EXPIRES_IN_5_MINUTES = 300;
  static readonly EXPIRES_IN_30_MINUTES = 1800;
  static readonly EXPIRES_IN_1_HOUR = 3600;
  static readonly EXPIRES_IN_12_HOURS = 43200;
  static readonly EXPIRES_IN_1_DAY = 86400;
  static readonly PREFIX = '@CACHE:';

  readonly EXPIRES_IN_5_MINUTES = CacheService.EXPIRES_IN_5_MINUTES;
  readonly EXPIRES_IN_30_MINUTES = CacheService.EXPIRES_IN_30_MINUTES;
  readonly EXPIRES_IN_1_HOUR = CacheService.EXPIRES_IN_1_HOUR;
  readonly EXPIRES_IN_12_HOURS = CacheService.EXPIRES_IN_12_HOURS;
  readonly EXPIRES_IN_1_DAY = CacheService.EXPIRES_IN_1_DAY;
  readonly PREFIX = CacheService.PREFIX;

  constructor(private readonly store: SettingsStoreService = SettingsStore) {}

  _getKey(key: string): string {
    return `${this.PREFIX}${key}`;
  }

  /** Expiry instant in seconds since the epoch, fractional, for a lifetime in seconds. */
  _getTtl(lifetime: number): number {
    return nowInSeconds() + lifetime;
  }

  _isValid(ttl: number): boolean {
    return ttl >= nowInSeconds();
  }

  async set(key: string, data: JsonValue, ttl: number): Promise<boolean> {
    let text: string;
    try {
      text = JSON.stringify({ data, ttl: this._getTtl(ttl) } satisfies CacheEntry);
    } catch (failure) {
      logError('Cache.set: ', failure);
      return false;
    }
    // False when the host could not write it (a full disk): the caller decides what that means.
    return this.store.save(this._getKey(key), text);
  }

  async get<T extends JsonValue = JsonValue>(key: string): Promise<T | null> {
    const storedKey = this._getKey(key);
    const stored = await this.store.get(storedKey);
    if (stored === null) return null;
    let entry: CacheEntry;
    try {
      if (typeof stored !== 'string') throw new TypeError('cache entry is not JSON text');
      entry = JSON.parse(stored) as CacheEntry;
      if (typeof entry !== 'object' || entry === null) throw new TypeError('malformed cache entry');
    } catch (failure) {
      logError('Cache.get: ', failure);
      return null;
    }
    if (typeof entry.ttl === 'number' && this._isValid(entry.ttl)) {
      return (entry.data ?? null) as T | null;
    }
    await this.store.remove(storedKey);
    return null;
  }

  async remove(key: string): Promise<boolean> {
    try {
      await this.store.remove(this._getKey(key));
      return true;
    } catch (failure) {
      logError('Cache.remove: ', failure);
      return false;
    }
  }
}

export const Cache = new CacheService();

import { invoke, type JsonValue } from '../../native';
import { logError } from '../log';

/** The settings file the host keeps in its data directory. */
export const SETTINGS_PATH = '.state.dat';

/**
 * Reads and writes keys of the host's settings file. Nothing is kept in memory and no
 * operation throws: failures are logged by key (never by value, some keys hold secrets).
 */
export class SettingsStoreService {
  constructor(private readonly path = SETTINGS_PATH) {}

  async save(key: string, value: JsonValue): Promise<boolean> {
    try {
      await invoke('store_set', { path: this.path, key, value });
      await invoke('store_save', { path: this.path });
      return true;
    } catch (failure) {
      logError(`Key: ${key}`, failure);
      return false;
    }
  }

  async get<T extends JsonValue = JsonValue>(key: string): Promise<T | null> {
    try {
      const value = await invoke('store_get', { path: this.path, key });
      return (value ?? null) as T | null;
    } catch (failure) {
      logError(`Key: ${key}`, failure);
      return null;
    }
  }

  async remove(key: string): Promise<boolean> {
    try {
      await invoke('store_delete', { path: this.path, key });
      await invoke('store_save', { path: this.path });
      return true;
    } catch (failure) {
      logError(`Key: ${key}`, failure);
      return false;
    }
  }

  /** Removes several keys and writes the file once; false when any step failed. */
  async removeMany(keys: readonly string[]): Promise<boolean> {
    try {
      for (const key of keys) await invoke('store_delete', { path: this.path, key });
      await invoke('store_save', { path: this.path });
      return true;
    } catch (failure) {
      logError('SettingsStore.removeMany', failure);
      return false;
    }
  }

  async commit(): Promise<void> {
    try {
      await invoke('store_save', { path: this.path });
    } catch (failure) {
      logError('SettingsStore.commit', failure);
    }
  }
}

export const SettingsStore = new SettingsStoreService();

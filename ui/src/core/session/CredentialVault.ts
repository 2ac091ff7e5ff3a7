import { invoke } from '../../native';
import { logWarning } from '../log';

/**
 * Secrets in the system keychain. When the keychain cannot be reached they are kept in
 * memory for the rest of the run instead: never written anywhere in the clear.
 */
export class CredentialVault {
  private memory: Map<string, string> | null = null;

  private fallBackToMemory(failure: unknown): Map<string, string> {
    if (!this.memory) {
      logWarning(
        'Keychain unreachable; login credentials are kept in memory for this run.',
        failure,
      );
      this.memory = new Map();
    }
    return this.memory;
  }

  get usesMemory(): boolean {
    return this.memory !== null;
  }

  async get(key: string): Promise<string | null> {
    if (this.memory) return this.memory.get(key) ?? null;
    try {
      return await invoke('secret_get', { key });
    } catch (failure) {
      return this.fallBackToMemory(failure).get(key) ?? null;
    }
  }

  async set(key: string, value: string): Promise<void> {
    if (this.memory) {
      this.memory.set(key, value);
      return;
    }
    try {
      await invoke('secret_set', { key, value });
    } catch (failure) {
      this.fallBackToMemory(failure).set(key, value);
    }
  }

  async delete(key: string): Promise<void> {
    if (this.memory) {
      this.memory.delete(key);
      return;
    }
    try {
      await invoke('secret_delete', { key });
    } catch (failure) {
      this.fallBackToMemory(failure).delete(key);
    }
  }
}

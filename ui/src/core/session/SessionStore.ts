import type { JsonValue } from '../../native';
import { SettingsStore, type SettingsStoreService } from '../storage/SettingsStore';
import { STORAGE_KEY_USER_SESSION } from '../storage/storageKeys';
import { CredentialVault } from './CredentialVault';
import type { SessionRecord, UserRecord } from './sessionTypes';

// Names of the three credentials in the keychain.
const SECRET_ACCESS_TOKEN = 'pdv.access_token';
const SECRET_REFRESH_TOKEN = 'pdv.refresh_token';
const SECRET_PIN_DIGEST = 'pdv.pin_digest';

type Stored = Record<string, unknown>;

const isRecord = (value: unknown): value is Stored =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

const isEmpty = (value: unknown) =>
  value === undefined || value === null || value === 0 || value === '';

function pinOf(user: unknown): string | null {
  if (!isRecord(user) || !isRecord(user.settings) || !isRecord(user.settings.permission))
    return null;
  const pin = user.settings.permission.pin;
  return typeof pin === 'string' && pin ? pin : null;
}

function withPin(user: UserRecord, pin: string | null | undefined): UserRecord {
  const permission = { ...(user.settings?.permission ?? {}) };
  if (pin === undefined) delete permission.pin;
  else permission.pin = pin;
  return { ...user, settings: { ...(user.settings ?? {}), permission } };
}

function carriesCredentials(stored: Stored): boolean {
  return 'access_token' in stored || 'refresh_token' in stored || pinOf(stored.user) !== null;
}

export class SessionStoreService {
  sessionData: SessionRecord | null = null;
  sessionStarted = false;

  constructor(
    private readonly store: SettingsStoreService = SettingsStore,
    private readonly vault: CredentialVault = new CredentialVault(),
  ) {}

  makeExpires(seconds: unknown): number {
    return Date.now() + 1000 * parseInt(String(seconds), 10);
  }

  async initialize(): Promise<boolean> {
    const stored = await this.store.get(STORAGE_KEY_USER_SESSION);
    if (!isRecord(stored)) {
      this.sessionData = null;
      this.sessionStarted = true;
      return false;
    }
    if (carriesCredentials(stored)) {
      // An older record kept its credentials in the settings file: move them out.
      await this.saveRecord(stored as SessionRecord);
      this.sessionData = stored as SessionRecord;
      this.sessionStarted = true;
      return true;
    }
    const [accessToken, refreshToken, pin] = await Promise.all([
      this.vault.get(SECRET_ACCESS_TOKEN),
      this.vault.get(SECRET_REFRESH_TOKEN),
      this.vault.get(SECRET_PIN_DIGEST),
    ]);
    if (accessToken === null && refreshToken === null) {
      // The credentials are gone (keychain cleared, or kept only in memory in an earlier
      // run): the stored half alone cannot reach the service.
      this.sessionData = null;
      this.sessionStarted = true;
      return false;
    }
    const user = stored.user;
    this.sessionData = {
      ...stored,
      access_token: accessToken,
      refresh_token: refreshToken,
      user: pin !== null && isRecord(user) ? withPin(user, pin) : user,
    } as SessionRecord;
    this.sessionStarted = true;
    return true;
  }

  async getData<K extends keyof SessionRecord>(member: K): Promise<SessionRecord[K] | null> {
    if (!this.sessionStarted) await this.initialize();
    const value = this.sessionData?.[member];
    return isEmpty(value) ? null : (value as SessionRecord[K]);
  }

  getClientId() {
    return this.getData('client_id');
  }
  getAccessToken() {
    return this.getData('access_token');
  }
  getRefreshToken() {
    return this.getData('refresh_token');
  }
  getExpires() {
    return this.getData('expires_in');
  }
  getUser() {
    return this.getData('user');
  }

  async startSession(body: unknown): Promise<void> {
    if (!isRecord(body)) throw new Error('Dados da sessão inválido.');
    if (isEmpty(body.client_id)) throw new Error('Client ID não identificado.');
    if (isEmpty(body.access_token)) throw new Error('Access Token não identificado.');
    if (isEmpty(body.refresh_token)) throw new Error('Refresh Token não identificado.');
    if (isEmpty(body.expires_in)) throw new Error('Expires não identificado.');
    if (isEmpty(body.user)) throw new Error('User não identificado.');
    const record = { ...body, expires_in: this.makeExpires(body.expires_in) } as SessionRecord;
    await this.saveRecord(record);
    this.sessionData = record;
    this.sessionStarted = true;
  }

  async updateCredentials(credentials: {
    access_token?: unknown;
    refresh_token?: unknown;
    expires_in?: unknown;
  }): Promise<void> {
    if (isEmpty(credentials.access_token)) throw new Error('Access Token não identificado.');
    if (isEmpty(credentials.refresh_token)) throw new Error('Refresh Token não identificado.');
    if (isEmpty(credentials.expires_in)) throw new Error('Expires não identificado.');
    if (!this.sessionStarted) await this.initialize();
    if (!this.sessionData) return;
    const record: SessionRecord = {
      ...this.sessionData,
      access_token: String(credentials.access_token),
      refresh_token: String(credentials.refresh_token),
      expires_in: this.makeExpires(credentials.expires_in),
    };
    await this.saveRecord(record);
    this.sessionData = record;
  }

  async updateUser(user: unknown): Promise<void> {
    if (isEmpty(user)) throw new Error('Dados do usuário não identificado.');
    if (!this.sessionStarted) await this.initialize();
    if (!this.sessionData) return;
    const record: SessionRecord = { ...this.sessionData, user: user as UserRecord };
    await this.saveRecord(record);
    this.sessionData = record;
  }

  async destroySession(): Promise<void> {
    this.sessionData = null;
    this.sessionStarted = false;
    await Promise.all([
      this.store.remove(STORAGE_KEY_USER_SESSION),
      this.vault.delete(SECRET_ACCESS_TOKEN),
      this.vault.delete(SECRET_REFRESH_TOKEN),
      this.vault.delete(SECRET_PIN_DIGEST),
    ]);
  }

  /** Credentials to the keychain, everything else to the settings file. */
  private async saveRecord(record: SessionRecord): Promise<void> {
    const { access_token, refresh_token, ...rest } = record;
    const pin = pinOf(record.user);
    const saveOrDelete = (key: string, value: unknown) =>
      isEmpty(value) ? this.vault.delete(key) : this.vault.set(key, String(value));
    await Promise.all([
      saveOrDelete(SECRET_ACCESS_TOKEN, access_token),
      saveOrDelete(SECRET_REFRESH_TOKEN, refresh_token),
      saveOrDelete(SECRET_PIN_DIGEST, pin),
    ]);
    const user = pin !== null ? withPin(rest.user, undefined) : rest.user;
    await this.store.save(STORAGE_KEY_USER_SESSION, { ...rest, user } as unknown as JsonValue);
  }
}

export const SessionStore = new SessionStoreService();

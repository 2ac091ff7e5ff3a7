import { ApiClient, TOKEN_PATH, type ServiceClient } from '../api/ApiClient';
import type { ApiError } from '../api/ApiError';
import { getErrorText } from '../api/errorText';
import { logError } from '../log';
import { SessionStore, type SessionStoreService } from '../session/SessionStore';
import type { UserRecord } from '../session/sessionTypes';
import { getDeviceHeaders } from '../system/SystemService';

function describe(failure: unknown): string {
  const { message, errors } = getErrorText(failure, true);
  const details = (errors ?? []).map((item) => item?.message).filter(Boolean);
  return details.length ? `${message} ${details.join('; ')}` : message;
}

/** Login, token renewal and user refresh against the service's token path. */
export class AuthServiceImpl {
  /** The last start-up found a stored session whose renewal the service refused. */
  sessionRefusedAtStart = false;

  constructor(
    private readonly client: ServiceClient = ApiClient,
    private readonly session: SessionStoreService = SessionStore,
  ) {}

  getHeaders(): Promise<Record<string, string>> {
    return getDeviceHeaders();
  }

  async getUser(): Promise<UserRecord | null> {
    return this.session.getUser();
  }

  /** Reads the stored session, renews a token about to expire, refreshes the user. */
  async initialize(): Promise<UserRecord | null> {
    this.sessionRefusedAtStart = false;
    if (!(await this.session.initialize())) return null;
    const expires = await this.session.getExpires();
    if (expires && expires - 1000 <= Date.now()) {
      try {
        await this._refreshToken();
      } catch (failure) {
        logError(`AuthService.initialize: Erro ao atualizar token: ${describe(failure)}`);
        this.sessionRefusedAtStart = (failure as ApiError)?.code === 'unauthorized';
        await this.session.destroySession();
        return null;
      }
    }
    try {
      await this.refreshUser();
    } catch (failure) {
      logError(`AuthService.initialize: Erro ao atualizar usuário: ${describe(failure)}`);
    }
    return this.session.getUser();
  }

  async _refreshToken(): Promise<void> {
    const [clientId, refreshToken, headers] = await Promise.all([
      this.session.getClientId(),
      this.session.getRefreshToken(),
      this.getHeaders(),
    ]);
    const response = await this.client.put<Record<string, unknown>>(
      TOKEN_PATH,
      { client_id: clientId, refresh_token: refreshToken },
      { headers },
    );
    await this.session.updateCredentials(response.data);
  }

  async logIn(
    username: string,
    password: string,
    signal?: AbortSignal,
  ): Promise<UserRecord | null> {
    try {
      const headers = await this.getHeaders();
      const response = await this.client.post(
        TOKEN_PATH,
        { usuario: username, senha: password },
        { headers, signal },
      );
      await this.session.startSession(response.data);
      return await this.session.getUser();
    } catch (failure) {
      throw new Error(getErrorText(failure));
    }
  }

  async refreshUser(): Promise<UserRecord> {
    const response = await this.client.get<{ user?: UserRecord }>(TOKEN_PATH);
    await this.session.updateUser(response.data.user);
    return response.data.user as UserRecord;
  }
}

export const AuthService = new AuthServiceImpl();

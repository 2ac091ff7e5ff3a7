import { randomBytes, randomUUID } from 'node:crypto';

interface Grant {
  usuario: string;
  clientId: string;
  refreshToken: string;
}

export interface IssuedTokens {
  client_id: string;
  access_token: string;
  refresh_token: string;
  expires_in: number;
  token_type: 'Bearer';
}

export type TokenCheck =
  { status: 'valid'; usuario: string } | { status: 'expired' } | { status: 'unknown' };

const newToken = (): string => randomBytes(32).toString('hex');

/**
 * Access tokens expire after the configured lifetime; a refresh token lasts as long as its login.
 * The refresh token is not rotated on renewal: the terminal may renew from two requests at once,
 * and both renewals have to succeed.
 */
export class TokenStore {
  private readonly m_grants = new Map<string, Grant>(); // by refresh token
  private readonly m_access = new Map<string, { usuario: string; expiresAt: number }>();

  constructor(
    private readonly m_ttlSeconds: number,
    private readonly m_now: () => number = Date.now,
  ) {}

  /** Starts a login session and issues its first access token. */
  issue(usuario: string): IssuedTokens {
    const grant: Grant = { usuario, clientId: randomUUID(), refreshToken: newToken() };
    this.m_grants.set(grant.refreshToken, grant);
    return this.accessFor(grant);
  }

  /** A new access token for a known client id and refresh token pair, or null. */
  renew(clientId: unknown, refreshToken: unknown): IssuedTokens | null {
    if (typeof refreshToken !== 'string' || typeof clientId !== 'string') return null;
    const grant = this.m_grants.get(refreshToken);
    if (!grant || grant.clientId !== clientId) return null;
    return this.accessFor(grant);
  }

  check(accessToken: string): TokenCheck {
    const entry = this.m_access.get(accessToken);
    if (!entry) return { status: 'unknown' };
    if (entry.expiresAt <= this.m_now()) return { status: 'expired' };
    return { status: 'valid', usuario: entry.usuario };
  }

  /** Makes every access token issued so far expired (refresh tokens stay valid). */
  expireAll(): number {
    const now = this.m_now();
    for (const entry of this.m_access.values()) entry.expiresAt = Math.min(entry.expiresAt, now);
    return this.m_access.size;
  }

  private accessFor(grant: Grant): IssuedTokens {
    const access = newToken();
    this.m_access.set(access, {
      usuario: grant.usuario,
      expiresAt: this.m_now() + this.m_ttlSeconds * 1000,
    });
    return {
      client_id: grant.clientId,
      access_token: access,
      refresh_token: grant.refreshToken,
      expires_in: this.m_ttlSeconds,
      token_type: 'Bearer',
    };
  }
}

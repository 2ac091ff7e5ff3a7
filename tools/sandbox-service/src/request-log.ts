// The last requests the service received, for tests that check what the terminal sent.
import type { IncomingHttpHeaders } from 'node:http';

export interface LoggedRequest {
  at: string;
  method: string;
  path: string;
  query: Record<string, string>;
  headers: Record<string, string>;
  body: unknown;
}

const MAX_ENTRIES = 500;
const KEPT_HEADERS = ['content-type', 'origin', 'x-device-id', 'x-device-name', 'x-application-id'];
// Credentials never go into the log.
const SECRET_MEMBERS = new Set(['senha', 'password', 'access_token', 'refresh_token']);
// Query parameters that may carry a credential (a token in a link, a password in a GET).
const SECRET_QUERY = /token|senha|password|secret|key|auth/i;

function redact(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(redact);
  if (typeof value !== 'object' || value === null) return value;
  const out: Record<string, unknown> = {};
  for (const [k, v] of Object.entries(value)) out[k] = SECRET_MEMBERS.has(k) ? '***' : redact(v);
  return out;
}

export class RequestLog {
  private m_entries: LoggedRequest[] = [];

  add(method: string, url: URL, headers: IncomingHttpHeaders, body: unknown): void {
    const kept: Record<string, string> = {};
    for (const name of KEPT_HEADERS) {
      const v = headers[name];
      if (typeof v === 'string') kept[name] = v;
    }
    if (headers.authorization) kept.authorization = 'Bearer ***';
    this.m_entries.push({
      at: new Date().toISOString(),
      method,
      path: url.pathname,
      query: Object.fromEntries(
        [...url.searchParams].map(([k, v]) => [k, SECRET_QUERY.test(k) ? '***' : v]),
      ),
      headers: kept,
      body: redact(body),
    });
    if (this.m_entries.length > MAX_ENTRIES) this.m_entries.shift();
  }

  list(): LoggedRequest[] {
    return [...this.m_entries];
  }

  clear(): void {
    this.m_entries = [];
  }
}

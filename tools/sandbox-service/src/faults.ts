// Failures on demand: the next N requests to a path answer with a chosen fault.
import { asRecord } from './http/context.ts';

// "late" and "drop_after" let the request do its work first (an order is created), then hold
// the answer for delayMs or close the connection without one.
export type FaultKind = 'status' | 'html' | 'delay' | 'drop' | 'late' | 'drop_after';
const KINDS: readonly FaultKind[] = ['status', 'html', 'delay', 'drop', 'late', 'drop_after'];

/** Kinds that act after the request was handled, on its answer. */
export const AFTER_HANDLING: readonly FaultKind[] = ['late', 'drop_after'];

export interface Fault {
  id: number;
  /** Full request path; a "*" segment matches any one segment. */
  path: string;
  /** Upper-case method, or null for any. */
  method: string | null;
  remaining: number;
  kind: FaultKind;
  status: number;
  /** For "status": the JSON body, or a text sent as it stands. For "html": the page. */
  body: unknown;
  delayMs: number;
}

export type FaultResult = { ok: true; fault: Fault } | { ok: false; message: string };

const DEFAULT_HTML =
  '<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>' +
  '<body><h1>502 Bad Gateway</h1><p>nginx</p></body></html>';

function pathMatches(pattern: string, path: string): boolean {
  const want = pattern.split('/');
  const got = path.split('/');
  return want.length === got.length && want.every((w, i) => w === '*' || w === got[i]);
}

export class FaultBoard {
  private m_faults: Fault[] = [];
  private m_nextId = 1;

  constructor(
    private readonly m_basePath: string,
    private readonly m_defaultDelayMs: number,
  ) {}

  /** Adds a fault from an admin request body; paths may be given without the base path. */
  add(spec: unknown): FaultResult {
    const s = asRecord(spec);
    if (!s) return { ok: false, message: 'body must be a JSON object' };
    if (typeof s.path !== 'string' || !s.path.startsWith('/'))
      return { ok: false, message: 'path must be a text starting with "/"' };
    const kind = (s.kind ?? 'status') as FaultKind;
    if (!KINDS.includes(kind))
      return { ok: false, message: `kind must be one of ${KINDS.join(', ')}` };
    const count = s.count === undefined ? 1 : Number(s.count);
    if (!Number.isInteger(count) || count < 1)
      return { ok: false, message: 'count must be a positive integer' };
    const status = s.status === undefined ? (kind === 'status' ? 500 : 200) : Number(s.status);
    if (!Number.isInteger(status) || status < 100 || status > 599)
      return { ok: false, message: 'status must be an HTTP status code' };
    const delayMs = s.delayMs === undefined ? this.m_defaultDelayMs : Number(s.delayMs);
    if (!Number.isInteger(delayMs) || delayMs < 0)
      return { ok: false, message: 'delayMs must be a non-negative integer' };
    if (s.method !== undefined && typeof s.method !== 'string')
      return { ok: false, message: 'method must be a text' };

    const path = s.path.split('?')[0] ?? s.path;
    let body = s.body;
    if (kind === 'status' && body === undefined)
      body = { message: 'Falha simulada pelo sandbox.', errors: [] };
    if (kind === 'html' && typeof body !== 'string') body = DEFAULT_HTML;
    const fault: Fault = {
      id: this.m_nextId++,
      path: path.startsWith(this.m_basePath + '/') ? path : this.m_basePath + path,
      method: s.method ? s.method.toUpperCase() : null,
      remaining: count,
      kind,
      status,
      body,
      delayMs,
    };
    this.m_faults.push(fault);
    return { ok: true, fault };
  }

  /** The fault the next request to this method and path meets, if any; uses one of its count. */
  take(method: string, path: string): Fault | null {
    const fault = this.m_faults.find(
      (f) => (f.method === null || f.method === method) && pathMatches(f.path, path),
    );
    if (!fault) return null;
    fault.remaining -= 1;
    if (fault.remaining <= 0) this.m_faults = this.m_faults.filter((f) => f !== fault);
    return { ...fault };
  }

  list(): Fault[] {
    return this.m_faults.map((f) => ({ ...f }));
  }

  clear(): void {
    this.m_faults = [];
  }
}

// Every order creation body the service received, kept for tests to read back as it came.
import type { IncomingHttpHeaders } from 'node:http';
import type { SandboxState } from '../state/sandbox-state.ts';

export interface ReceivedOrderRequest {
  /** When it arrived, ISO 8601. */
  at: string;
  /** The login of the bearer token, or null when the token is missing, unknown or expired. */
  account: string | null;
  /** The JSON body as parsed: its members keep the order they were sent in. */
  body: unknown;
  /** The status answered, or the kind of the fault that answered instead ("drop", "delay"...). */
  answer: number | string | null;
  /** The id of the order created, when one was. */
  orderId: number | null;
}

function accountOf(state: SandboxState, headers: IncomingHttpHeaders): string | null {
  const match = /^Bearer\s+(\S+)$/i.exec(headers.authorization ?? '');
  const check = match?.[1] ? state.tokens.check(match[1]) : null;
  return check?.status === 'valid' ? check.usuario : null;
}

export function recordOrderRequest(
  state: SandboxState,
  headers: IncomingHttpHeaders,
  body: unknown,
  now: Date = new Date(),
): ReceivedOrderRequest {
  const entry: ReceivedOrderRequest = {
    at: now.toISOString(),
    account: accountOf(state, headers),
    body: structuredClone(body),
    answer: null,
    orderId: null,
  };
  state.orderRequests.push(entry);
  return entry;
}

export function noteOrderAnswer(
  entry: ReceivedOrderRequest | null,
  status: number | string,
  body?: unknown,
): void {
  if (!entry) return;
  entry.answer = status;
  const id = (body as { id?: unknown } | null)?.id;
  if (typeof status === 'number' && status < 300 && typeof id === 'number') entry.orderId = id;
}

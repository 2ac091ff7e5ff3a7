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
  /** The Idempotency-Key header, or null when none was sent. */
  idempotencyKey: string | null;
  /**
   * The status answered, or the kind of the fault that answered instead ("drop", "delay"...);
   * "late" and "drop_after" name a request that was handled but answered late or not at all.
   */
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
    idempotencyKey:
      typeof headers['idempotency-key'] === 'string' ? headers['idempotency-key'] : null,
    answer: null,
    orderId: null,
  };
  state.orderRequests.push(entry);
  return entry;
}

/** `handled` is the status the service itself gave, when a late or dropped answer hid it. */
export function noteOrderAnswer(
  entry: ReceivedOrderRequest | null,
  status: number | string,
  body?: unknown,
  handled: number = typeof status === 'number' ? status : 0,
): void {
  if (!entry) return;
  entry.answer = status;
  const id = (body as { id?: unknown } | null)?.id;
  if (handled >= 200 && handled < 300 && typeof id === 'number') entry.orderId = id;
}

// A change sent again under the same idempotency key (a client's retry after the connection
// dropped, perhaps after the change was made) is answered as it was the first time and not made
// again. Kept per login, method, path and key; only successes are kept, so a failure may be
// tried again. The order creation keeps its own keys (it answers the order as it stands now).
import type { IncomingHttpHeaders } from 'node:http';
import type { SandboxState } from '../state/sandbox-state.ts';
import type { Reply } from './reply.ts';

const HEADER = 'idempotency-key';

/** Where a repeat of this request is kept, or null when it is not a keyed change of a login. */
export function repeatSlot(
  state: SandboxState,
  method: string,
  path: string,
  headers: IncomingHttpHeaders,
): string | null {
  if (method === 'GET' || method === 'HEAD') return null;
  const key = headers[HEADER];
  if (typeof key !== 'string' || key === '') return null;
  const token = /^Bearer\s+(\S+)$/i.exec(headers.authorization ?? '')?.[1];
  const check = token ? state.tokens.check(token) : null;
  // Renewed tokens name the same login: the slot follows the login, not the token.
  if (check?.status !== 'valid') return null;
  return `${check.usuario}\n${method} ${path}\n${key}`;
}

export function rememberAnswer(state: SandboxState, slot: string | null, reply: Reply): void {
  if (slot !== null && reply.status >= 200 && reply.status < 300)
    state.repeatedChanges.set(slot, reply);
}

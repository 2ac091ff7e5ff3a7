// A change the client may send more than once (a retry after the connection dropped, perhaps
// after the service had done it) carries one key for all its sendings: a service that keeps the
// keys does it once and answers the repeat as it answered the first.
import { nanoid } from 'nanoid';

import type { RequestConfig } from './HttpFailure';

export const IDEMPOTENCY_HEADER = 'Idempotency-Key';

/** `config` with a key of its own, when it is a change that may be sent again and has none. */
export function withIdempotencyKey(config: RequestConfig): RequestConfig {
  const method = (config.method ?? 'get').toLowerCase();
  if (method === 'get' || config.retry === false) return config;
  if (config.headers && IDEMPOTENCY_HEADER in config.headers) return config;
  return { ...config, headers: { ...config.headers, [IDEMPOTENCY_HEADER]: nanoid() } };
}

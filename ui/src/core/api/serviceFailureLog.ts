// A failed service request in the host's support log: method, path (never the query, which may
// carry a buyer's document), status and time taken.
import { writeHostLog } from '../hostLog';

interface FailedRequestLike {
  config?: { method?: string; url?: string; _startedAt?: number };
  response?: { status?: number };
  code?: string;
}

export function logServiceFailure(failure: unknown, now = Date.now()): void {
  if (failure === null || typeof failure !== 'object') return;
  const { config, response, code } = failure as FailedRequestLike;
  if (!config) return;
  const method = (config.method ?? 'get').toUpperCase();
  const path = (config.url ?? '').split('?')[0];
  const status = response?.status ?? code ?? 'sem resposta';
  const took = config._startedAt !== undefined ? ` in ${now - config._startedAt} ms` : '';
  writeHostLog('error', `service: ${method} ${path} ${status}${took}`);
}

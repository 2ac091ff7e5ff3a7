// The developer log. Callers pass operation names and failures only: never tokens,
// passwords or stored values. Driven runs copy the page's console into test logs, so a
// failure is trimmed here as well: a request failure goes out without its configuration
// (which holds the Authorization header), and any bearer token in a text is masked.

import { describeFailure, writeHostLog } from './hostLog';

const BEARER = /Bearer\s+[^\s"',]+/gi;

function maskText(text: string): string {
  return text.replace(BEARER, 'Bearer ***');
}

interface RequestFailureLike {
  isAxiosError: true;
  name?: string;
  code?: string;
  message?: string;
  config?: { method?: string; url?: string; baseURL?: string };
  response?: { status?: number };
}

function isRequestFailure(value: unknown): value is RequestFailureLike {
  return (
    value !== null &&
    typeof value === 'object' &&
    (value as { isAxiosError?: unknown }).isAxiosError === true
  );
}

/** What of a failure may reach the console. */
export function safeForLog(failure: unknown): unknown {
  if (typeof failure === 'string') return maskText(failure);
  if (isRequestFailure(failure)) {
    const { name, code, message, config, response } = failure;
    return {
      name,
      code,
      message: maskText(String(message ?? '')),
      method: config?.method?.toUpperCase(),
      url: config?.url,
      status: response?.status,
    };
  }
  if (failure instanceof Error) {
    const copy = new Error(maskText(failure.message));
    copy.name = failure.name;
    copy.stack = failure.stack ? maskText(failure.stack) : undefined;
    // Members of our own failure records (code, field errors) stay; anything that carries a
    // request does not.
    for (const [key, value] of Object.entries(failure)) {
      if (!['config', 'request', 'response', 'headers', 'cause'].includes(key)) {
        (copy as unknown as Record<string, unknown>)[key] = value;
      }
    }
    return copy;
  }
  if (failure !== null && typeof failure === 'object') {
    const rest: Record<string, unknown> = {};
    for (const [key, value] of Object.entries(failure)) {
      if (!['config', 'request', 'response', 'headers', 'Authorization'].includes(key)) {
        rest[key] = typeof value === 'string' ? maskText(value) : value;
      }
    }
    return rest;
  }
  return failure;
}

export function logError(prefix: string, failure?: unknown): void {
  const safe = safeForLog(failure);
  console.error(maskText(prefix), safe);
  writeHostLog('error', maskText(`${prefix}${describeFailure(safe)}`));
}

export function logWarning(message: string, failure?: unknown): void {
  if (failure === undefined) console.warn(maskText(message));
  else console.warn(maskText(message), safeForLog(failure));
}

/** Errors nobody caught (a failed script, a promise nobody awaited) reach the support log too. */
export function forwardPageErrors(target: Window = window): void {
  target.addEventListener('error', (event) => {
    logError(`page.error: ${event.message} (${event.filename}:${event.lineno}) `);
  });
  target.addEventListener('unhandledrejection', (event) => {
    logError('page.unhandledrejection: ', event.reason);
  });
}

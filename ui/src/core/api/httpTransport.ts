// One attempt of a service request over fetch: the URL with its query, a JSON body, a time
// limit of its own, and every failure as an HttpFailure.
import {
  HttpFailure,
  type HttpFailureCode,
  type RequestConfig,
  type ServiceResponse,
} from './HttpFailure';

/** Parses the body ourselves: a success must carry JSON (`null` is data: "no record"). */
export function parseBody(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

export function requestUrl({ baseURL = '', url = '', params }: RequestConfig): string {
  const query = new URLSearchParams();
  for (const [name, value] of Object.entries(params ?? {})) {
    if (value !== undefined && value !== null) query.append(name, String(value));
  }
  const search = query.toString();
  const full = /^https?:\/\//.test(url) ? url : `${baseURL.replace(/\/$/, '')}${url}`;
  return search ? `${full}${full.includes('?') ? '&' : '?'}${search}` : full;
}

// Where the runtime says why a connection failed (Node's fetch puts the socket error in `cause`;
// the web view says only "Load failed"), the code tells refused from dropped.
const SOCKET_CODES: Record<string, HttpFailureCode> = {
  ECONNREFUSED: 'ECONNREFUSED',
  ECONNRESET: 'ECONNRESET',
  EPIPE: 'ECONNRESET',
  UND_ERR_SOCKET: 'ECONNRESET',
  UND_ERR_CLOSED: 'ECONNRESET',
};

function socketCode(failure: unknown): HttpFailureCode {
  let cause: unknown = failure;
  for (let depth = 0; depth < 4 && cause !== null && typeof cause === 'object'; depth += 1) {
    const code = (cause as { code?: unknown }).code;
    if (typeof code === 'string' && SOCKET_CODES[code]) return SOCKET_CODES[code];
    cause = (cause as { cause?: unknown }).cause;
  }
  return 'ERR_NETWORK';
}

/** A timeout of our own, told apart from the caller's abort by the reason it aborts with. */
class AttemptTimeout extends Error {}

/** Sends one attempt; resolves with any answer (the caller judges its status). */
export async function sendAttempt(config: RequestConfig): Promise<ServiceResponse> {
  const method = (config.method ?? 'get').toUpperCase();
  const limit = new AbortController();
  const timer =
    config.timeout && config.timeout > 0
      ? setTimeout(() => limit.abort(new AttemptTimeout()), config.timeout)
      : undefined;
  const abortFromCaller = () => limit.abort(config.signal?.reason);
  if (config.signal?.aborted) abortFromCaller();
  config.signal?.addEventListener('abort', abortFromCaller);
  const fail = (message: string, code: HttpFailureCode) => new HttpFailure(message, code, config);
  try {
    let response: Response;
    try {
      response = await fetch(requestUrl(config), {
        method,
        headers: config.headers,
        body: config.data === undefined ? undefined : JSON.stringify(config.data),
        signal: limit.signal,
      });
    } catch (failure) {
      if (limit.signal.aborted) throw abortFailure(limit.signal, fail);
      // fetch tells a failed connection by a TypeError; anything else is not the network's.
      if (!(failure instanceof TypeError)) throw failure;
      throw fail(String(failure), socketCode(failure));
    }
    let text: string;
    try {
      text = await response.text();
    } catch (failure) {
      // The answer began but its body never came whole.
      throw limit.signal.aborted
        ? abortFailure(limit.signal, fail)
        : fail(String(failure), 'ECONNRESET');
    }
    const transforms = config.transformResponse;
    const data = transforms?.length
      ? transforms.reduce<unknown>(
          (value, transform) => transform(value as string, response.headers, response.status),
          text,
        )
      : parseBody(text);
    const answer: ServiceResponse = {
      data,
      status: response.status,
      headers: response.headers,
      config,
    };
    if (response.status < 200 || response.status >= 300) {
      throw new HttpFailure(
        `Request failed with status code ${response.status}`,
        'ERR_BAD_RESPONSE',
        config,
        answer,
      );
    }
    return answer;
  } finally {
    clearTimeout(timer);
    config.signal?.removeEventListener('abort', abortFromCaller);
  }
}

function abortFailure(
  signal: AbortSignal,
  fail: (message: string, code: HttpFailureCode) => HttpFailure,
): HttpFailure {
  return signal.reason instanceof AttemptTimeout
    ? fail('timeout exceeded', 'ECONNABORTED')
    : fail('canceled', 'ERR_CANCELED');
}

import { API_TIMEOUT, API_URL } from '../constants';
import { SessionStore, type SessionStoreService } from '../session/SessionStore';
import { getDeviceHeaders } from '../system/SystemService';
import { classifyFailure, textBodyError } from './classifyFailure';
import { connectionRetries, MAX_ATTEMPTS } from './connectionRetries';
import {
  HttpFailure,
  isConnectionFailure,
  type RequestConfig,
  type ServiceResponse,
} from './HttpFailure';
import { sendAttempt } from './httpTransport';
import { withIdempotencyKey } from './repeatKey';
import { logServiceFailure } from './serviceFailureLog';

export type { RequestConfig, ServiceResponse } from './HttpFailure';

export const TOKEN_PATH = '/oauth/token';

export const DEFAULT_HEADERS = {
  'Content-Type': 'application/json; charset=UTF-8',
  'Cache-Control': 'no-cache',
};

let lastRequestId = 0;

/** Wait before retry number `count` (1-based), in milliseconds: 0.5 s, 1.5 s, 3.5 s... */
export function retryDelay(count: number): number {
  return ((2 ** count - 1) / 2) * 1000;
}

const methodOf = (config: RequestConfig) => (config.method ?? 'get').toLowerCase();

function sendsBearer(config: RequestConfig): boolean {
  const method = methodOf(config);
  return !(config.url === TOKEN_PATH && method !== 'get' && method !== 'delete');
}

// The log-in and the renewal answer 401 for refused credentials: renewing would not help. The
// user refresh (a GET of the same path) is an ordinary request whose token may have expired.
const isTokenExchange = (config: RequestConfig) =>
  config.url === TOKEN_PATH && methodOf(config) !== 'get';

function wait(ms: number, signal?: AbortSignal): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(done, ms);
    signal?.addEventListener('abort', done);
    function done() {
      clearTimeout(timer);
      signal?.removeEventListener('abort', done);
      resolve();
    }
  });
}

export interface ApiClientOptions {
  baseURL?: string;
  timeout?: number;
  session?: SessionStoreService;
}

type BodylessCall = <T = unknown>(
  url: string,
  config?: RequestConfig,
) => Promise<ServiceResponse<T>>;
type BodyCall = <T = unknown>(
  url: string,
  data?: unknown,
  config?: RequestConfig,
) => Promise<ServiceResponse<T>>;

/** The service client: what the services call. Failures reject with an ApiError. */
export interface ServiceClient {
  defaults: { baseURL: string; timeout: number };
  request<T = unknown>(config: RequestConfig): Promise<ServiceResponse<T>>;
  get: BodylessCall;
  delete: BodylessCall;
  post: BodyCall;
  put: BodyCall;
  patch: BodyCall;
}

/** The one HTTP client of the ticketing service. */
export function createApiClient(options: ApiClientOptions = {}): ServiceClient {
  const session = options.session ?? SessionStore;
  const defaults = {
    baseURL: options.baseURL ?? API_URL,
    timeout: options.timeout ?? API_TIMEOUT,
  };

  /** Bearer token and defaults, prepared again for every attempt (a renewal changes it). */
  async function prepared(config: RequestConfig): Promise<RequestConfig> {
    const headers: Record<string, string> = { ...DEFAULT_HEADERS, ...config.headers };
    if (sendsBearer(config)) {
      const token = await session.getAccessToken();
      if (token) headers.Authorization = `Bearer ${token}`;
    }
    return {
      ...config,
      baseURL: config.baseURL ?? defaults.baseURL,
      timeout: config.timeout ?? defaults.timeout,
      headers,
    };
  }

  // Connection failures only, and only while the request allows: a timeout is never retried
  // (the service may be working on it), nor a request marked `retry: false`.
  async function sendWithRetries(config: RequestConfig): Promise<ServiceResponse> {
    const id = config._requestId as number;
    try {
      for (let attempt = 1; ; attempt += 1) {
        try {
          const response = await sendAttempt(await prepared(config));
          connectionRetries.reached();
          return response;
        } catch (failure) {
          if (!(failure instanceof HttpFailure)) throw failure;
          // Any answer, even a refusal, means the service is there; no answer means it is not.
          if (failure.response) connectionRetries.reached();
          // A request that timed out got no answer either: a network that drops packets looks so.
          else if (isConnectionFailure(failure) || failure.code === 'ECONNABORTED')
            connectionRetries.unreached();
          const again =
            isConnectionFailure(failure) && config.retry !== false && attempt < MAX_ATTEMPTS;
          if (!again) throw failure;
          // The waiting screens tell the operator which attempt comes, and when, before the wait.
          connectionRetries.retrying(id, attempt + 1, retryDelay(attempt));
          await wait(retryDelay(attempt), config.signal);
        }
      }
    } finally {
      connectionRetries.settled(id);
    }
  }

  const renewToken = async (): Promise<boolean> => {
    try {
      const [clientId, refreshToken, headers] = await Promise.all([
        session.getClientId(),
        session.getRefreshToken(),
        getDeviceHeaders(),
      ]);
      const renewal = await request<Record<string, unknown>>({
        method: 'put',
        url: TOKEN_PATH,
        data: { client_id: clientId, refresh_token: refreshToken },
        headers,
      });
      await session.updateCredentials(renewal.data);
      return true;
    } catch {
      // A failed renewal is not reported as such: the request stays "unauthorized".
      return false;
    }
  };

  async function request<T = unknown>(original: RequestConfig): Promise<ServiceResponse<T>> {
    const config: RequestConfig = {
      ...withIdempotencyKey(original),
      _requestId: original._requestId ?? ++lastRequestId,
      _startedAt: original._startedAt ?? Date.now(),
    };
    try {
      const response = await sendWithRetries(config);
      // A JSON record, list or null is data; an empty body, a text or a bare number is not.
      const body: unknown = response.data;
      if (typeof body !== 'object') {
        throw textBodyError(typeof body === 'string' ? body : String(body ?? ''));
      }
      return response as ServiceResponse<T>;
    } catch (failure) {
      if (
        failure instanceof HttpFailure &&
        failure.response?.status === 401 &&
        !isTokenExchange(config) &&
        !config._renewed &&
        (await renewToken())
      ) {
        // The repeat reports its own outcome.
        return request<T>({ ...config, _renewed: true });
      }
      logServiceFailure(failure);
      throw classifyFailure(failure);
    }
  }

  return {
    defaults,
    request,
    get: (url, config) => request({ ...config, method: 'get', url }),
    delete: (url, config) => request({ ...config, method: 'delete', url }),
    post: (url, data, config) => request({ ...config, method: 'post', url, data }),
    put: (url, data, config) => request({ ...config, method: 'put', url, data }),
    patch: (url, data, config) => request({ ...config, method: 'patch', url, data }),
  };
}

export const ApiClient = createApiClient();

import axios, {
  AxiosError,
  type AxiosInstance,
  type AxiosRequestConfig,
  type InternalAxiosRequestConfig,
} from 'axios';
import axiosRetry from 'axios-retry';
import { API_TIMEOUT, API_URL } from '../constants';
import { SessionStore, type SessionStoreService } from '../session/SessionStore';
import { getDeviceHeaders } from '../system/SystemService';
import { classifyFailure, isConnectionFailure, isTimeout, textBodyError } from './classifyFailure';
import { connectionRetries, MAX_ATTEMPTS } from './connectionRetries';
import { logServiceFailure } from './serviceFailureLog';

export const TOKEN_PATH = '/oauth/token';
const MAX_RETRIES = MAX_ATTEMPTS - 1;

export const DEFAULT_HEADERS = {
  'Content-Type': 'application/json; charset=UTF-8',
  'Cache-Control': 'no-cache',
};

interface RequestMarks {
  /** Set once the token was renewed for this request: it is never renewed twice. */
  _renewed?: boolean;
  /** Names the request across its retries (each retry is a copy of the configuration). */
  _requestId?: number;
  /** When the first attempt started (for the support log). */
  _startedAt?: number;
}
type MarkedConfig = InternalAxiosRequestConfig & RequestMarks;

let lastRequestId = 0;

function requestIdOf(config: unknown): number | undefined {
  return (config as MarkedConfig | undefined)?._requestId;
}

function settle(config: unknown): void {
  const id = requestIdOf(config);
  if (id !== undefined) connectionRetries.settled(id);
}

/** Wait before retry number `count` (1-based), in milliseconds: 0.5 s, 1.5 s, 3.5 s... */
export function retryDelay(count: number): number {
  return ((2 ** count - 1) / 2) * 1000;
}

function sendsBearer(config: AxiosRequestConfig): boolean {
  const method = (config.method ?? 'get').toLowerCase();
  return !(config.url === TOKEN_PATH && method !== 'get' && method !== 'delete');
}

/** Parses the body ourselves: a success must carry JSON (`null` is data: "no record"). */
function parseBody(data: unknown): unknown {
  if (typeof data !== 'string') return data;
  try {
    return JSON.parse(data);
  } catch {
    return data;
  }
}

export interface ApiClientOptions {
  baseURL?: string;
  timeout?: number;
  session?: SessionStoreService;
}

/** The one HTTP client of the ticketing service. */
export function createApiClient(options: ApiClientOptions = {}): AxiosInstance {
  const session = options.session ?? SessionStore;
  const client = axios.create({
    // fetch: its timeout aborts the request itself, in the web view as in tests.
    adapter: 'fetch',
    baseURL: options.baseURL ?? API_URL,
    timeout: options.timeout ?? API_TIMEOUT,
    headers: DEFAULT_HEADERS,
    responseType: 'text',
    transformResponse: [(data: unknown) => parseBody(data)],
  });

  client.interceptors.request.use(async (config: MarkedConfig) => {
    config._requestId ??= ++lastRequestId;
    config._startedAt ??= Date.now();
    // The fetch adapter adds its own User-Agent unless the header is false; a page may not
    // need it, and the service's CORS rules would refuse the request for it.
    config.headers.set('User-Agent', false);
    if (sendsBearer(config)) {
      const token = await session.getAccessToken();
      if (token) config.headers.set('Authorization', `Bearer ${token}`);
    }
    return config;
  });

  // Connection failures only; a timeout is never retried. Each retry runs through the
  // whole client, so it is prepared again like the first attempt.
  axiosRetry(client, {
    retries: MAX_RETRIES,
    retryDelay,
    shouldResetTimeout: true,
    retryCondition: (failure) => isConnectionFailure(failure),
    // The waiting screens tell the operator which attempt is under way.
    onRetry: (count, _failure, config) => {
      const id = requestIdOf(config);
      if (id !== undefined) connectionRetries.retrying(id, count + 1, retryDelay(count));
    },
  });

  // The log-in and the renewal answer 401 for refused credentials: renewing would not help. The
  // user refresh (a GET of the same path) is an ordinary request whose token may have expired.
  const isTokenExchange = (config: MarkedConfig) =>
    config.url === TOKEN_PATH && (config.method ?? 'get').toLowerCase() !== 'get';

  const renewToken = async (): Promise<boolean> => {
    try {
      const [clientId, refreshToken, headers] = await Promise.all([
        session.getClientId(),
        session.getRefreshToken(),
        getDeviceHeaders(),
      ]);
      const renewal = await client.put<Record<string, unknown>>(
        TOKEN_PATH,
        { client_id: clientId, refresh_token: refreshToken },
        { headers },
      );
      await session.updateCredentials(renewal.data);
      return true;
    } catch {
      // A failed renewal is not reported as such: the request stays "unauthorized".
      return false;
    }
  };

  client.interceptors.response.use(
    (response) => {
      settle(response.config);
      connectionRetries.reached();
      // A JSON record, list or null is data; an empty body, a text or a bare number is not.
      const body: unknown = response.data;
      if (typeof body !== 'object') {
        throw textBodyError(typeof body === 'string' ? body : String(body ?? ''));
      }
      return response;
    },
    async (failure: unknown) => {
      if (failure instanceof AxiosError) settle(failure.config);
      // Any answer, even a refusal, means the service is there; no answer means it is not.
      if (failure instanceof AxiosError && failure.response) connectionRetries.reached();
      // A request that timed out got no answer either: a network that drops packets looks so.
      else if (
        failure instanceof AxiosError &&
        (isConnectionFailure(failure) || isTimeout(failure))
      )
        connectionRetries.unreached();
      if (failure instanceof AxiosError && failure.response?.status === 401 && failure.config) {
        const config = failure.config as MarkedConfig;
        if (!isTokenExchange(config) && !config._renewed && (await renewToken())) {
          // The repeat runs through the whole client and reports its own outcome.
          return client.request({ ...config, _renewed: true } as MarkedConfig);
        }
      }
      logServiceFailure(failure);
      throw classifyFailure(failure);
    },
  );

  return client;
}

export const ApiClient = createApiClient();

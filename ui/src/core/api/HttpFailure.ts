// What a service request that did not succeed carries out of the transport. `classifyFailure`
// turns it into the ApiError the rest of the UI reads.

/**
 * Why a request failed, as the transport saw it (the codes name the socket errors they stand for):
 * - "ERR_BAD_RESPONSE": the service answered with a status outside 2xx (`response` is set);
 * - "ECONNABORTED": the attempt ran out of its time limit (the client's own timer);
 * - "ERR_CANCELED": the caller aborted the request (its signal);
 * - "ECONNREFUSED": no one accepted the connection at the service's address;
 * - "ECONNRESET": the connection was dropped (reset or closed) before the answer was complete;
 * - "ERR_NETWORK": no answer, and the web view does not say why (it reports every connection
 *   failure alike, as "Load failed").
 * The last three are connection failures: retried while the request allows, and told to the
 * operator as "network_error".
 */
export type HttpFailureCode =
  | 'ERR_BAD_RESPONSE'
  | 'ECONNABORTED'
  | 'ERR_CANCELED'
  | 'ECONNREFUSED'
  | 'ECONNRESET'
  | 'ERR_NETWORK';

/** The request as the client prepared it; kept with its failure for the support log. */
export interface RequestConfig {
  method?: string;
  url?: string;
  baseURL?: string;
  params?: Record<string, string | number | boolean | null | undefined>;
  data?: unknown;
  headers?: Record<string, string>;
  signal?: AbortSignal;
  /** Milliseconds allowed to each attempt; 0 for none. */
  timeout?: number;
  /** false: a failed attempt is never sent again by the client (the order creation). */
  retry?: boolean;
  /** Turns the body text of an answer into its data (the body is parsed as JSON otherwise). */
  transformResponse?: ((text: string, headers: Headers, status: number) => unknown)[];
  /** Set once the token was renewed for this request: it is never renewed twice. */
  _renewed?: boolean;
  /** Names the request across its retries. */
  _requestId?: number;
  /** When the first attempt started (for the support log). */
  _startedAt?: number;
}

export interface ServiceResponse<T = unknown> {
  data: T;
  status: number;
  headers: Headers;
  config: RequestConfig;
}

export class HttpFailure extends Error {
  readonly code: HttpFailureCode;
  readonly config: RequestConfig;
  readonly response?: ServiceResponse;

  constructor(
    message: string,
    code: HttpFailureCode,
    config: RequestConfig,
    response?: ServiceResponse,
  ) {
    super(message);
    this.name = 'HttpFailure';
    this.code = code;
    this.config = config;
    this.response = response;
  }
}

export function isHttpFailure(failure: unknown): failure is HttpFailure {
  return failure instanceof HttpFailure;
}

/** No answer came because the connection failed (refused, dropped or not said). */
export function isConnectionFailure(failure: HttpFailure): boolean {
  return (
    !failure.response &&
    (failure.code === 'ERR_NETWORK' ||
      failure.code === 'ECONNREFUSED' ||
      failure.code === 'ECONNRESET')
  );
}

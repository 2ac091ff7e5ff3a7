export type ApiErrorCode =
  | 'cancelled'
  | 'bad_request'
  | 'unauthorized'
  | 'forbidden'
  | 'not_found'
  | 'internal_server_error'
  | 'network_error'
  | 'timeout_error';

export interface FieldError {
  field: string;
  message: string;
}

/** The one failure shape that leaves the service client (besides the two unclassified ones). */
export class ApiError extends Error {
  readonly code?: ApiErrorCode;
  readonly errors?: FieldError[];
  readonly payload?: unknown[];

  constructor(
    message: string,
    options: { code?: ApiErrorCode; errors?: FieldError[]; payload?: unknown[] } = {},
  ) {
    super(message);
    this.name = 'ApiError';
    this.code = options.code;
    this.errors = options.errors;
    this.payload = options.payload;
  }
}

export function isApiError(failure: unknown): failure is ApiError {
  return failure instanceof ApiError;
}

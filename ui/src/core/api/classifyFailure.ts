import { logError } from '../log';
import { ApiError, type FieldError } from './ApiError';
import { HttpFailure, isConnectionFailure } from './HttpFailure';

/** The text of a failure nothing else describes. */
export const UNEXPECTED_ERROR_TEXT = 'Erro inesperado no servidor!';

export const NETWORK_ERROR_TEXT =
  'Não foi possível conectar com o servidor. Verifique a conexão com a internet e tente novamente.';
export const REFUSED_ERROR_TEXT =
  'O servidor recusou a conexão. Verifique se o endereço do servidor está acessível e tente novamente.';
export const DROPPED_ERROR_TEXT =
  'A conexão com o servidor foi interrompida antes da resposta. Verifique a conexão com a internet e tente novamente.';
export const TIMEOUT_ERROR_TEXT =
  'Sua conexão com a internet está muito lenta. Verifique a conexão com a internet e tente novamente.';

type Body = Record<string, unknown> | string | null | undefined;

function bodyMessage(body: Body): string | undefined {
  if (body && typeof body === 'object' && typeof body.message === 'string' && body.message) {
    return body.message;
  }
  return undefined;
}

function bodyList(body: Body, member: string): unknown[] | undefined {
  if (body && typeof body === 'object' && Array.isArray(body[member])) {
    return body[member] as unknown[];
  }
  return undefined;
}

function isFieldError(item: unknown): item is FieldError {
  return (
    item !== null &&
    typeof item === 'object' &&
    typeof (item as FieldError).message === 'string' &&
    (item as FieldError).message !== ''
  );
}

/** A successful answer whose body is not a JSON record or list. */
export function textBodyError(text: string): ApiError {
  return new ApiError('Ops, ocorreu um erro interno no servidor!', {
    code: 'internal_server_error',
    errors: [{ field: 'response', message: text }],
  });
}

/** The attempt ran out of time: only the client's own time limit says so. */
export function isTimeout(failure: HttpFailure): boolean {
  return failure.code === 'ECONNABORTED';
}

export { isConnectionFailure };

/** What the operator reads for a connection failure, by what the transport could tell. */
function connectionFailureText(failure: HttpFailure): string {
  if (failure.code === 'ECONNREFUSED') return REFUSED_ERROR_TEXT;
  if (failure.code === 'ECONNRESET') return DROPPED_ERROR_TEXT;
  return NETWORK_ERROR_TEXT;
}

/** Turns a transport failure into an API error; failures it does not know pass unchanged. */
export function classifyFailure(failure: unknown): unknown {
  if (failure instanceof ApiError) return failure;
  if (!(failure instanceof HttpFailure)) {
    // Not the transport's: the developer log keeps it, the operator reads a Portuguese text.
    logError('ApiClient.unexpected: ', failure);
    return new ApiError(UNEXPECTED_ERROR_TEXT);
  }

  if (failure.code === 'ERR_CANCELED') {
    return new ApiError('Requisição cancelada!', { code: 'cancelled' });
  }
  const response = failure.response;
  const body = response?.data as Body;
  switch (response?.status) {
    case 400:
      return new ApiError(bodyMessage(body) ?? 'Ops, requisição inválida.', {
        code: 'bad_request',
        errors: bodyList(body, 'errors') as FieldError[] | undefined,
      });
    case 401:
      return new ApiError('Sessão inválida ou expirada. Faça o login e tente novamente.', {
        code: 'unauthorized',
      });
    case 403:
      return new ApiError(bodyMessage(body) ?? 'Ops, solicitação não autorizada.', {
        code: 'forbidden',
        payload: bodyList(body, 'errors'),
      });
    case 404:
      return new ApiError(bodyMessage(body) ?? 'Recurso não encontrado.', { code: 'not_found' });
    case 405:
      return new ApiError('Método http inválido.');
    case 500:
      return new ApiError('Ops, ocorreu um erro interno no servidor!', {
        code: 'internal_server_error',
        errors: [
          {
            field: 'response',
            message: (bodyMessage(body) ?? body) as string,
          },
        ],
      });
  }
  if (!response && isConnectionFailure(failure)) {
    return new ApiError('Erro de conexão com a internet!', {
      code: 'network_error',
      errors: [{ field: 'response', message: connectionFailureText(failure) }],
    });
  }
  if (!response && isTimeout(failure)) {
    return new ApiError('Tempo de conexão excedido!', {
      code: 'timeout_error',
      errors: [{ field: 'response', message: TIMEOUT_ERROR_TEXT }],
    });
  }
  // Any other answer (409, 422, 502...) or transport failure: the library's own description is
  // English, so the operator reads the service's message, its field errors, or the generic text.
  const fieldErrors = bodyList(body, 'errors')?.filter(isFieldError);
  return new ApiError(bodyMessage(body) ?? UNEXPECTED_ERROR_TEXT, {
    errors: fieldErrors?.length ? fieldErrors : undefined,
  });
}

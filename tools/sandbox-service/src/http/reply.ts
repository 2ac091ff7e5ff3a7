// What every handler answers: a status and a JSON body (or raw bytes for pictures).
export interface FieldError {
  field: string;
  message: string;
}

export interface JsonReply {
  kind: 'json';
  status: number;
  body: unknown;
}

export interface RawReply {
  kind: 'raw';
  status: number;
  contentType: string;
  body: string | Buffer;
}

export type Reply = JsonReply | RawReply;

export function ok(body: unknown, status = 200): JsonReply {
  return { kind: 'json', status, body };
}

/** The service's failure shape: `message` plus a list of field errors (possibly empty). */
export function fail(status: number, message: string, errors: FieldError[] = []): JsonReply {
  return { kind: 'json', status, body: { message, errors } };
}

export function badRequest(message: string, errors: FieldError[] = []): JsonReply {
  return fail(400, message, errors);
}

/** A 400 whose message is also the one field error, so the terminal's error text shows it. */
export function invalidField(field: string, message: string): JsonReply {
  return fail(400, message, [{ field, message }]);
}

export function notFound(message = 'Recurso não encontrado.'): JsonReply {
  return fail(404, message);
}

export function forbidden(message: string): JsonReply {
  return fail(403, message);
}

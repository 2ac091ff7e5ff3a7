import type { IncomingMessage, ServerResponse } from 'node:http';

// The custom scheme the host serves the UI from, and the Vite dev server.
export const APP_ORIGINS: readonly string[] = [
  'pdv://app',
  'http://localhost:3000',
  'http://127.0.0.1:3000',
];

const ALLOWED_HEADERS = [
  'Authorization',
  'Content-Type',
  'Cache-Control',
  'x-device-id',
  'x-device-name',
  'x-application-id',
  'Idempotency-Key',
].join(', ');

const ALLOWED_METHODS = 'GET, POST, PUT, PATCH, DELETE, OPTIONS';

export function isAppOrigin(origin: string | undefined): origin is string {
  return origin !== undefined && APP_ORIGINS.includes(origin);
}

/** Adds the CORS headers for an application origin; other origins get none. */
export function applyCors(req: IncomingMessage, res: ServerResponse): void {
  res.setHeader('Vary', 'Origin');
  const origin = req.headers.origin;
  if (isAppOrigin(origin)) res.setHeader('Access-Control-Allow-Origin', origin);
}

/** Answers a preflight: 204 with the allowed methods and headers, or 403 for a foreign origin. */
export function answerPreflight(req: IncomingMessage, res: ServerResponse): void {
  const origin = req.headers.origin;
  if (!isAppOrigin(origin)) {
    res.writeHead(403, { Vary: 'Origin' });
    res.end();
    return;
  }
  res.writeHead(204, {
    Vary: 'Origin',
    'Access-Control-Allow-Origin': origin,
    'Access-Control-Allow-Methods': ALLOWED_METHODS,
    'Access-Control-Allow-Headers': ALLOWED_HEADERS,
    'Access-Control-Max-Age': '600',
  });
  res.end();
}

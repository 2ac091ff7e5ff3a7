import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll } from 'vitest';

export const SERVICE_URL = 'http://127.0.0.1:4010/v2/pdv';

/** The ticketing service at the network edge, with per-test handlers. */
export function startServiceServer() {
  const server = setupServer();
  beforeAll(() => server.listen({ onUnhandledRequest: 'error' }));
  afterEach(() => server.resetHandlers());
  afterAll(() => server.close());
  return server;
}

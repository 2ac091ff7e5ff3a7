import { delay, http, HttpResponse, passthrough } from 'msw';
import { createServer, type Server, type Socket } from 'node:net';
import { setTimeout as realPause } from 'node:timers/promises';
import { inspect } from 'node:util';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { seedStoredSession } from '../../../test/sessionFixture';
import { logError } from '../log';
import { SessionStoreService } from '../session/SessionStore';
import { createApiClient, retryDelay } from './ApiClient';
import { ApiError } from './ApiError';
import { HttpFailure } from './HttpFailure';
import { connectionDownText, connectionRetries } from './connectionRetries';
import { getErrorText } from './errorText';

const server = startServiceServer();
const host = installFakeHost();

function clientWithSession(options: { timeout?: number } = {}) {
  seedStoredSession(host());
  const session = new SessionStoreService();
  return { session, client: createApiClient({ baseURL: SERVICE_URL, session, ...options }) };
}

async function failureOf(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise;
  } catch (failure) {
    return failure;
  }
  throw new Error('the request did not fail');
}

afterEach(() => vi.useRealTimers());

const KINDS = [
  'cancelled',
  'bad_request',
  'unauthorized',
  'forbidden',
  'not_found',
  'internal_server_error',
  'network_error',
  'timeout_error',
];

describe('token renewal', () => {
  it('renews once on a 401 and repeats the request with the new token', async () => {
    const seen: { method: string; path: string; auth: string | null; device: string | null }[] = [];
    server.use(
      http.all(`${SERVICE_URL}/*`, ({ request }) => {
        seen.push({
          method: request.method,
          path: new URL(request.url).pathname,
          auth: request.headers.get('authorization'),
          device: request.headers.get('x-device-id'),
        });
      }),
      http.get(`${SERVICE_URL}/eventos`, ({ request }) =>
        request.headers.get('authorization') === 'Bearer access-2'
          ? HttpResponse.json([{ id: 1 }])
          : new HttpResponse(null, { status: 401 }),
      ),
      http.put(`${SERVICE_URL}/oauth/token`, () =>
        HttpResponse.json({ access_token: 'access-2', refresh_token: 'refresh-2', expires_in: 60 }),
      ),
    );
    const { client } = clientWithSession();
    const response = await client.get('/eventos');
    expect(response.data).toEqual([{ id: 1 }]);
    expect(seen.map(({ method, path, auth }) => [method, path, auth])).toEqual([
      ['GET', '/v2/pdv/eventos', 'Bearer access-1'],
      ['PUT', '/v2/pdv/oauth/token', null],
      ['GET', '/v2/pdv/eventos', 'Bearer access-2'],
    ]);
    expect(seen[1].device).toMatch(/^[0-9a-f]{40}$/);
    expect(host().secrets.get('pdv.access_token')).toBe('access-2');
    expect(JSON.stringify(host().file())).not.toContain('access-2');
  });

  it.each([
    ['the repeated request meets a 401 again', 'get', '/eventos', 1],
    // The user refresh ("Sincronizar agora") renews like any other request.
    ['the repeated user refresh meets a 401 again', 'get', '/oauth/token', 1],
    ['the request is the log-in', 'post', '/oauth/token', 0],
  ] as const)('gives "unauthorized" when %s', async (_case, method, path, renewals) => {
    let puts = 0;
    server.use(
      http[method](`${SERVICE_URL}${path}`, () => new HttpResponse(null, { status: 401 })),
      http.put(`${SERVICE_URL}/oauth/token`, () => {
        puts += 1;
        return HttpResponse.json({ access_token: 'a', refresh_token: 'r', expires_in: 60 });
      }),
    );
    const { client } = clientWithSession();
    const failure = await failureOf(
      client.request({ method, url: path, data: method === 'post' ? {} : undefined }),
    );
    expect(failure).toMatchObject({ code: 'unauthorized' });
    expect(puts).toBe(renewals);
  });

  it('sends no bearer token with the login, and one with the user refresh', async () => {
    const auth: Record<string, string | null> = {};
    server.use(
      http.all(`${SERVICE_URL}/oauth/token`, ({ request }) => {
        auth[request.method] = request.headers.get('authorization');
        return HttpResponse.json({ user: {} });
      }),
    );
    const { client } = clientWithSession();
    await client.post('/oauth/token', { usuario: 'u', senha: 'p' });
    await client.get('/oauth/token');
    expect(auth).toEqual({ POST: null, GET: 'Bearer access-1' });
  });
});

describe('request headers', () => {
  // A header of the client's own beyond these makes the web view's CORS preflight fail.
  it('adds no agent string of the HTTP library', async () => {
    let agent: string | null = null;
    server.use(
      http.post(`${SERVICE_URL}/oauth/token`, ({ request }) => {
        agent = request.headers.get('user-agent');
        return HttpResponse.json({});
      }),
    );
    const { client } = clientWithSession();
    await client.post('/oauth/token', {});
    expect(agent ?? '').not.toMatch(/axios/i);
  });
});

describe('keys of changes sent again', () => {
  // Each case: the request, and whether its sendings carry one key of the client's own.
  it.each<[string, (client: ReturnType<typeof createApiClient>) => Promise<unknown>, string]>([
    ['a cash withdrawal', (client) => client.post('/caixas/sangria', { valor: 10 }), 'own'],
    ['a change by PATCH', (client) => client.patch('/caixas/sangria', {}), 'own'],
    ['a read', (client) => client.get('/caixas/sangria'), 'none'],
    [
      'a request the client never repeats',
      (client) => client.post('/caixas/sangria', {}, { retry: false }),
      'none',
    ],
    [
      'a request with its key',
      (client) => client.post('/caixas/sangria', {}, { headers: { 'Idempotency-Key': 'venda-1' } }),
      'venda-1',
    ],
  ])('%s retried after a dropped connection: key %s', async (_case, send, expected) => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'Date'] });
    const keys: (string | null)[] = [];
    server.use(
      http.all(`${SERVICE_URL}/caixas/sangria`, ({ request }) => {
        keys.push(request.headers.get('Idempotency-Key'));
        return keys.length === 1 ? HttpResponse.error() : HttpResponse.json({});
      }),
    );
    const { client } = clientWithSession();
    const outcome = send(client).catch((failure: unknown) => failure);
    await vi.advanceTimersByTimeAsync(1000);
    await outcome;
    if (expected === 'none') expect(keys.every((key) => key === null)).toBe(true);
    else if (expected === 'own') expect(keys).toEqual([keys[0], keys[0]]);
    else expect(keys).toEqual([expected, expected]);
    if (expected === 'own') expect(keys[0]).toMatch(/^\S{16,}$/);
  });
});

describe('connection failures', () => {
  it('tries 7 times over 60 s with growing waits, then fails as "network_error"', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'Date'] });
    const sentAt: number[] = [];
    server.use(
      http.get(`${SERVICE_URL}/eventos`, () => {
        sentAt.push(Date.now());
        return HttpResponse.error();
      }),
    );
    const { client } = clientWithSession();
    const outcome = failureOf(client.get('/eventos'));
    await vi.advanceTimersByTimeAsync(61_000);
    const failure = await outcome;
    expect(sentAt).toHaveLength(7);
    const waits = sentAt.slice(1).map((at, i) => at - sentAt[i]);
    expect(waits).toEqual([500, 1500, 3500, 7500, 15500, 31500]);
    expect(failure).toMatchObject({ code: 'network_error' });
    expect(getErrorText(failure)).toBe(
      'Não foi possível conectar com o servidor. Verifique a conexão com a internet e tente novamente.',
    );
    expect([1, 6].map(retryDelay)).toEqual([500, 31500]);
  });

  it('says the service is out of reach, with the seconds to the next try, until an answer comes', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'Date'] });
    let reachable = false;
    server.use(
      http.get(`${SERVICE_URL}/eventos`, () =>
        reachable ? HttpResponse.json([]) : HttpResponse.error(),
      ),
    );
    const { client } = clientWithSession();
    const outcome = failureOf(client.get('/eventos'));
    await vi.advanceTimersByTimeAsync(600);
    // Second retry waits 1,5 s.
    const down = connectionRetries.currentConnection();
    expect(down.down).toBe(true);
    expect(connectionDownText(down, Date.now())).toBe(
      'Sem conexão com o servidor. Nova tentativa em 2 s.',
    );
    await vi.advanceTimersByTimeAsync(61_000);
    await outcome;
    // Given up: still out of reach, with no try coming by itself.
    expect(connectionDownText(connectionRetries.currentConnection(), Date.now())).toBe(
      'Sem conexão com o servidor.',
    );
    reachable = true;
    await client.get('/eventos');
    expect(connectionRetries.currentConnection().down).toBe(false);
  });

  it('does not retry a timeout', async () => {
    let attempts = 0;
    server.use(
      http.get(`${SERVICE_URL}/eventos`, async () => {
        attempts += 1;
        await delay(300);
        return HttpResponse.json([]);
      }),
    );
    const { client } = clientWithSession({ timeout: 50 });
    const failure = await failureOf(client.get('/eventos'));
    expect(failure).toMatchObject({ code: 'timeout_error', message: 'Tempo de conexão excedido!' });
    expect(attempts).toBe(1);
  });
});

// Real sockets on loopback: a port nobody listens on, and listeners that drop the connection.
// msw lets these requests through to them.
async function listener(onConnection: (socket: Socket) => void): Promise<Server> {
  const server = createServer(onConnection);
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}
const portOf = (server: Server) => (server.address() as { port: number }).port;

async function closedPort(): Promise<number> {
  const server = await listener(() => {});
  const port = portOf(server);
  await new Promise((resolve) => server.close(resolve));
  return port;
}

describe('connection failures told by what happened', () => {
  const dropped =
    'A conexão com o servidor foi interrompida antes da resposta. Verifique a conexão com a internet e tente novamente.';
  it.each<[string, () => Promise<{ port: number; close?: () => void }>, string]>([
    [
      'a refused connection',
      async () => ({ port: await closedPort() }),
      'O servidor recusou a conexão. Verifique se o endereço do servidor está acessível e tente novamente.',
    ],
    [
      'a connection reset once the request is sent',
      async () => {
        const server = await listener((socket) =>
          socket.once('data', () => socket.resetAndDestroy()),
        );
        return { port: portOf(server), close: () => server.close() };
      },
      dropped,
    ],
    [
      'a connection closed in the middle of the answer',
      async () => {
        const server = await listener((socket) =>
          socket.once('data', () =>
            socket.end(
              'HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n[1,',
            ),
          ),
        );
        return { port: portOf(server), close: () => server.close() };
      },
      dropped,
    ],
  ])('%s is neither slow nor retried past its attempts', async (_case, start, text) => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'Date'] });
    const { port, close } = await start();
    server.use(http.all(`http://127.0.0.1:${port}/*`, () => passthrough()));
    seedStoredSession(host());
    const client = createApiClient({
      baseURL: `http://127.0.0.1:${port}/v2/pdv`,
      session: new SessionStoreService(),
    });
    const outcome = failureOf(client.get('/eventos'));
    // The retries' waits run on the fake clock; the sockets need real time between them.
    let settled = false;
    void outcome.then(() => (settled = true));
    while (!settled) {
      await vi.advanceTimersByTimeAsync(500);
      await realPause(2);
    }
    const failure = await outcome;
    close?.();
    expect(failure).toMatchObject({ code: 'network_error' });
    expect(getErrorText(failure)).toBe(text);
  });

  it('the order creation is sent once when its connection is dropped', async () => {
    let connections = 0;
    const dropper = await listener((socket) => {
      connections += 1;
      socket.once('data', () => socket.resetAndDestroy());
    });
    const port = portOf(dropper);
    server.use(http.all(`http://127.0.0.1:${port}/*`, () => passthrough()));
    seedStoredSession(host());
    const client = createApiClient({
      baseURL: `http://127.0.0.1:${port}/v2/pdv`,
      session: new SessionStoreService(),
    });
    const failure = await failureOf(client.post('/pedidos', {}, { retry: false }));
    dropper.close();
    expect(failure).toMatchObject({ code: 'network_error' });
    expect(connections).toBe(1);
  });
});

describe('answers and their error kinds', () => {
  it('takes a JSON null as data: the service has no record', async () => {
    server.use(http.get(`${SERVICE_URL}/caixas`, () => HttpResponse.json(null)));
    const { client } = clientWithSession();
    expect((await client.get('/caixas')).data).toBeNull();
  });

  it.each<[string, () => Response, Partial<ApiError> | null, string]>([
    [
      'an empty 200',
      () => new HttpResponse('', { status: 200 }),
      { code: 'internal_server_error' },
      'Ops, ocorreu um erro interno no servidor!',
    ],
    [
      'an HTML 200',
      () => HttpResponse.html('<html>Bad gateway</html>'),
      { code: 'internal_server_error' },
      '<html>Bad gateway</html>',
    ],
    [
      'a 400 with two field errors',
      () =>
        HttpResponse.json(
          {
            message: 'Dados inválidos',
            errors: [
              { field: 'data', message: 'Data inválida' },
              { field: 'valor', message: 'Valor inválido' },
            ],
          },
          { status: 400 },
        ),
      { code: 'bad_request', message: 'Dados inválidos' },
      'Data inválida\nValor inválido',
    ],
    [
      'a bare 400',
      () => HttpResponse.json({}, { status: 400 }),
      { code: 'bad_request' },
      'Ops, requisição inválida.',
    ],
    [
      'a 403 with field errors',
      () =>
        HttpResponse.json(
          { message: 'Sem acesso', errors: [{ field: 'x', message: 'detalhe' }] },
          { status: 403 },
        ),
      { code: 'forbidden', payload: [{ field: 'x', message: 'detalhe' }] },
      'Sem acesso',
    ],
    [
      'a bare 404',
      () => new HttpResponse(null, { status: 404 }),
      { code: 'not_found' },
      'Recurso não encontrado.',
    ],
    ['a 405', () => new HttpResponse(null, { status: 405 }), null, 'Método http inválido.'],
    [
      'a 500 record without message',
      () => HttpResponse.json({ detail: 'x' }, { status: 500 }),
      { code: 'internal_server_error' },
      'Ops, ocorreu um erro interno no servidor!',
    ],
    [
      'a 500 with a message',
      () => HttpResponse.json({ message: 'Banco fora do ar' }, { status: 500 }),
      { code: 'internal_server_error' },
      'Banco fora do ar',
    ],
    [
      'a bare 409',
      () => new HttpResponse(null, { status: 409 }),
      null,
      'Erro inesperado no servidor!',
    ],
    [
      'a 422 with the service message and field errors',
      () =>
        HttpResponse.json(
          { message: 'Dados inválidos', errors: [{ field: 'cpf', message: 'CPF inválido' }] },
          { status: 422 },
        ),
      { message: 'Dados inválidos' },
      'CPF inválido',
    ],
    [
      'a 502 page from a proxy',
      () => HttpResponse.html('<html>Bad gateway</html>', { status: 502 }),
      null,
      'Erro inesperado no servidor!',
    ],
  ])('%s', async (_case, answer, fields, text) => {
    server.use(http.get(`${SERVICE_URL}/eventos`, answer));
    const { client } = clientWithSession();
    const failure = await failureOf(client.get('/eventos'));
    if (fields) expect(failure).toMatchObject(fields);
    else expect(KINDS).not.toContain((failure as ApiError).code);
    expect(getErrorText(failure)).toBe(text);
  });
});

describe('the developer log', () => {
  it('never receives the bearer token of a failed request', async () => {
    const lines: unknown[][] = [];
    vi.spyOn(console, 'error').mockImplementation((...args) => void lines.push(args));
    server.use(
      http.get(`${SERVICE_URL}/eventos`, () => new HttpResponse(null, { status: 409 })),
      http.get(`${SERVICE_URL}/produtos`, () => new HttpResponse(null, { status: 401 })),
    );
    const { client } = clientWithSession();
    for (const path of ['/eventos', '/produtos']) {
      logError('load.error: ', await failureOf(client.get(path)));
    }
    // A raw failure of the HTTP library, as code outside the client might still hold one.
    const raw = new HttpFailure('Request failed', 'ERR_BAD_RESPONSE', {
      headers: { Authorization: 'Bearer access-1' },
    });
    logError('raw.error: ', raw);
    logError('text Bearer access-1');
    const written = lines.map((args) => inspect(args, { depth: 8, showHidden: true })).join('\n');
    expect(lines.length).toBeGreaterThanOrEqual(4);
    expect(written).not.toContain('access-1');
  });
});

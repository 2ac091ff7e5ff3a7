// Starts a real sandbox on a free port and talks to it over HTTP.
import { after, before } from 'node:test';
import { DEFAULT_OPTIONS, type ServiceOptions } from '../src/options.ts';
import { BASE_PATH, Sandbox, type RunningSandbox } from '../src/server.ts';

export interface Answer {
  status: number;
  headers: Headers;
  // eslint-disable-next-line @typescript-eslint/no-explicit-any -- the bodies are arbitrary JSON
  body: any;
}

export interface Client {
  origin: string;
  api: (
    method: string,
    path: string,
    init?: { token?: string; body?: unknown; headers?: Record<string, string> },
  ) => Promise<Answer>;
  admin: (method: string, path: string, body?: unknown) => Promise<Answer>;
  logIn: (usuario: string, senha: string) => Promise<string>;
}

async function call(
  url: string,
  method: string,
  body: unknown,
  headers: Record<string, string>,
): Promise<Answer> {
  const res = await fetch(url, {
    method,
    headers: { 'Content-Type': 'application/json; charset=UTF-8', ...headers },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  let parsed: unknown = text;
  try {
    parsed = text === '' ? '' : JSON.parse(text);
  } catch {
    // a text body stays text
  }
  return { status: res.status, headers: res.headers, body: parsed };
}

/** Registers before/after hooks that run one sandbox for the calling test file. */
export function useSandbox(overrides: Partial<ServiceOptions> = {}): Client {
  let running: RunningSandbox | null = null;
  const client: Client = {
    origin: '',
    api: (method, path, init = {}) =>
      call(`${client.origin}${BASE_PATH}${path}`, method, init.body, {
        ...(init.token ? { Authorization: `Bearer ${init.token}` } : {}),
        ...init.headers,
      }),
    admin: (method, path, body) => call(`${client.origin}/__admin${path}`, method, body, {}),
    logIn: async (usuario, senha) => {
      const answer = await client.api('POST', '/oauth/token', { body: { usuario, senha } });
      if (answer.status !== 200) throw new Error(`login of ${usuario} failed: ${answer.status}`);
      return answer.body.access_token as string;
    },
  };
  before(async () => {
    running = await new Sandbox({
      ...DEFAULT_OPTIONS,
      port: 0,
      pixDelaySeconds: 0,
      ...overrides,
    }).listen();
    client.origin = running.url;
  });
  after(async () => {
    await running?.close();
  });
  return client;
}

/** The body of an order paid in full with the given payment option. */
export function orderRequest(
  eventId: number,
  optionId: number,
  amount: number,
  lines: { ingressoList?: unknown[]; produtoList?: unknown[] },
  extra: Record<string, unknown> = {},
): Record<string, unknown> {
  return {
    cadastro: { id: null, cpf_cnpj: '00000000000' },
    evento: { id: eventId },
    pagamento: {
      gateway: 'external',
      status: 'paid',
      amount,
      parcelamento: 1,
      method: { id: optionId, name: 'other' },
      date: new Date().toISOString(),
    },
    ...extra,
    ...lines,
  };
}

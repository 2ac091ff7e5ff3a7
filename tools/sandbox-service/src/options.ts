export interface ServiceOptions {
  host: string;
  port: number;
  /** Lifetime of an access token in seconds. */
  tokenTtlSeconds: number;
  /** Seconds after which an instant-transfer order pays itself; 0 waits for the admin call. */
  pixDelaySeconds: number;
  /** How long a "delay" fault holds a request, in milliseconds (longer than the client's 5 s). */
  faultDelayMs: number;
  /** How long an offline reserve holds its units, in seconds, before they go back by themselves. */
  reserveTtlSeconds: number;
}

export const DEFAULT_OPTIONS: ServiceOptions = {
  host: '127.0.0.1',
  port: 4010,
  tokenTtlSeconds: 3600,
  pixDelaySeconds: 30,
  faultDelayMs: 8000,
  reserveTtlSeconds: 43_200,
};

const USAGE = `usage: sandbox-service [--host HOST] [--port PORT] [--token-ttl SECONDS]
                       [--pix-delay SECONDS] [--fault-delay MS] [--reserve-ttl SECONDS]
environment: HOST, PORT, TOKEN_TTL, PIX_DELAY, FAULT_DELAY, RESERVE_TTL (flags win)`;

export type OptionsResult = { ok: true; options: ServiceOptions } | { ok: false; message: string };

function readNumber(name: string, text: string | undefined, min: number): number | string {
  const n = Number(text);
  if (text === undefined || text.trim() === '' || !Number.isInteger(n) || n < min) {
    return `${name} must be an integer of at least ${min}, got ${text ?? 'nothing'}`;
  }
  return n;
}

/** Options from the environment, then the command line. */
export function parseOptions(argv: readonly string[], env: NodeJS.ProcessEnv): OptionsResult {
  const raw: Record<string, string | undefined> = {
    host: env.HOST,
    port: env.PORT,
    'token-ttl': env.TOKEN_TTL,
    'pix-delay': env.PIX_DELAY,
    'fault-delay': env.FAULT_DELAY,
    'reserve-ttl': env.RESERVE_TTL,
  };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i] ?? '';
    if (arg === '--help' || arg === '-h') return { ok: false, message: USAGE };
    const m = /^--([a-z-]+)(?:=(.*))?$/.exec(arg);
    if (!m?.[1] || !(m[1] in raw))
      return { ok: false, message: `unknown argument ${arg}\n${USAGE}` };
    raw[m[1]] = m[2] ?? argv[++i];
  }
  const options = { ...DEFAULT_OPTIONS };
  if (raw.host !== undefined && raw.host !== '') options.host = raw.host;
  const numbers: [keyof ServiceOptions, string, number][] = [
    ['port', 'port', 0],
    ['tokenTtlSeconds', 'token-ttl', 1],
    ['pixDelaySeconds', 'pix-delay', 0],
    ['faultDelayMs', 'fault-delay', 0],
    ['reserveTtlSeconds', 'reserve-ttl', 1],
  ];
  for (const [key, name, min] of numbers) {
    if (raw[name] === undefined) continue;
    const n = readNumber(name, raw[name], min);
    if (typeof n === 'string') return { ok: false, message: n };
    (options[key] as number) = n;
  }
  return { ok: true, options };
}

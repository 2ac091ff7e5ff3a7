import type { IncomingHttpHeaders } from 'node:http';
import type { SandboxState } from '../state/sandbox-state.ts';
import type { Account } from '../state/types.ts';
import type { ServiceOptions } from '../options.ts';
import type { Params } from './router.ts';
import { fail, type Reply } from './reply.ts';

/** What a handler of the service API gets for one request. */
export interface ServiceContext {
  state: SandboxState;
  options: ServiceOptions;
  query: URLSearchParams;
  body: unknown;
  headers: IncomingHttpHeaders;
  now: Date;
  /** Absolute URL of one of the service's own pictures. */
  pictureUrl: (name: string) => string;
}

export type AccountHandler = (
  ctx: ServiceContext,
  params: Params,
  account: Account,
) => Reply | Promise<Reply>;

/** Wraps a handler that needs a valid bearer token; answers 401 otherwise. */
export function withAccount(handler: AccountHandler) {
  return (ctx: ServiceContext, params: Params): Reply | Promise<Reply> => {
    const header = ctx.headers.authorization ?? '';
    const match = /^Bearer\s+(\S+)$/i.exec(header);
    if (!match?.[1]) return fail(401, 'Token de acesso não informado!');
    const check = ctx.state.tokens.check(match[1]);
    if (check.status === 'expired') return fail(401, 'Token de acesso expirado!');
    if (check.status === 'unknown') return fail(401, 'Token de acesso inválido!');
    const account = ctx.state.account(check.usuario);
    if (!account) return fail(401, 'Token de acesso inválido!');
    return handler(ctx, params, account);
  };
}

export function asRecord(value: unknown): Record<string, unknown> | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : null;
}

/** A JSON number, or a numeric text, as a number; anything else as NaN. */
export function asNumber(value: unknown): number {
  if (typeof value === 'number') return value;
  if (typeof value === 'string' && value.trim() !== '') return Number(value);
  return Number.NaN;
}

export const round2 = (n: number): number => Math.round((n + Number.EPSILON) * 100) / 100;

import { createHash, timingSafeEqual } from 'node:crypto';
import { asRecord, withAccount, type ServiceContext } from '../http/context.ts';
import { fail, ok, badRequest, type FieldError, type Reply } from '../http/reply.ts';
import type { Route } from '../http/router.ts';
import { presentUser } from './present.ts';

const digest = (text: string): Buffer => createHash('sha256').update(text, 'utf8').digest();

// Compares digests so the time taken does not depend on how much of the password matched.
function samePassword(given: string, expected: string): boolean {
  return timingSafeEqual(digest(given), digest(expected));
}

function logIn(ctx: ServiceContext): Reply {
  const body = asRecord(ctx.body) ?? {};
  const errors: FieldError[] = [];
  if (typeof body.usuario !== 'string' || body.usuario === '')
    errors.push({ field: 'usuario', message: 'Informe o nome de usuário!' });
  if (typeof body.senha !== 'string' || body.senha === '')
    errors.push({ field: 'senha', message: 'Informe a senha!' });
  if (errors.length > 0) return badRequest('Dados de acesso incompletos.', errors);

  const account = ctx.state.account(body.usuario as string);
  // Same answer for an unknown user and a wrong password.
  const passwordOk = samePassword(body.senha as string, account?.senha ?? '\u0000');
  if (!account || !passwordOk) {
    const message = 'Usuário ou senha inválidos!';
    return badRequest(message, [{ field: 'senha', message }]);
  }
  return ok({
    ...ctx.state.tokens.issue(account.usuario),
    user: presentUser(account, ctx.pictureUrl),
  });
}

function renew(ctx: ServiceContext): Reply {
  const body = asRecord(ctx.body) ?? {};
  const tokens = ctx.state.tokens.renew(body.client_id, body.refresh_token);
  if (!tokens) return fail(401, 'Refresh token inválido ou expirado!');
  const usuario = ctx.state.tokens.check(tokens.access_token);
  const account = usuario.status === 'valid' ? ctx.state.account(usuario.usuario) : undefined;
  return ok({ ...tokens, user: account ? presentUser(account, ctx.pictureUrl) : null });
}

export const authRoutes: Route<ServiceContext>[] = [
  { method: 'POST', pattern: '/oauth/token', handle: logIn },
  { method: 'PUT', pattern: '/oauth/token', handle: renew },
  {
    method: 'GET',
    pattern: '/oauth/token',
    handle: withAccount((ctx, _p, account) => ok({ user: presentUser(account, ctx.pictureUrl) })),
  },
];

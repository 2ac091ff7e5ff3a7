// Admin controls of the update service: offer a version (optionally tampered), withdraw it, look.
import { badRequest, ok } from '../http/reply.ts';
import type { Route } from '../http/router.ts';
import { parseOfferSpec, type UpdateBoard } from './update-board.ts';

export function updateAdminRoutes<C extends { updates: UpdateBoard; body: unknown }>(): Route<C>[] {
  return [
    { method: 'GET', pattern: '/updates', handle: (ctx) => ok(ctx.updates.describe()) },
    {
      method: 'POST',
      pattern: '/updates',
      handle: (ctx) => {
        const spec = parseOfferSpec(ctx.body);
        return typeof spec === 'string' ? badRequest(spec) : ctx.updates.offer(spec);
      },
    },
    {
      method: 'DELETE',
      pattern: '/updates',
      handle: (ctx) => {
        ctx.updates.withdraw();
        return ok({ ok: true });
      },
    },
  ];
}

// Loopback controls of offline reserves: every reserve as it stands, and running one out now.
import { notFound, ok } from '../http/reply.ts';
import type { Route } from '../http/router.ts';
import { expireIfDue, presentReserve } from '../orders/offline-reserve.ts';
import type { SandboxState } from '../state/sandbox-state.ts';

export function offlineAdminRoutes<C extends { state: SandboxState }>(): Route<C>[] {
  return [
    {
      method: 'GET',
      pattern: '/reserves',
      handle: (ctx) =>
        ok(
          [...ctx.state.reserves.byId.values()].map((r) => ({
            account: r.account,
            reserve: presentReserve(r),
          })),
        ),
    },
    {
      method: 'POST',
      pattern: '/reserves/:id/expire',
      handle: (ctx, params) => {
        const reserve = ctx.state.reserves.byId.get(Number(params.id));
        if (!reserve) return notFound('Reserva offline não encontrada!');
        const now = new Date();
        if (reserve.validUntil > now) reserve.validUntil = now;
        expireIfDue(ctx.state, reserve, now);
        return ok(presentReserve(reserve));
      },
    },
  ];
}

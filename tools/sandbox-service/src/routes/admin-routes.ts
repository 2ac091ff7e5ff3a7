// Loopback-only controls for tests and trainers: reset, restock, faults, payments, inspection.
import { ok, fail, notFound, type Reply } from '../http/reply.ts';
import type { Route } from '../http/router.ts';
import type { FaultBoard } from '../faults.ts';
import type { RequestLog } from '../request-log.ts';
import type { SandboxState } from '../state/sandbox-state.ts';
import { markPaid } from '../orders/order-lifecycle.ts';
import type { UpdateBoard } from '../updates/update-board.ts';
import { updateAdminRoutes } from '../updates/update-admin-routes.ts';
import { offlineAdminRoutes } from './offline-admin-routes.ts';

export interface AdminContext {
  state: SandboxState;
  reset: () => void;
  faults: FaultBoard;
  log: RequestLog;
  updates: UpdateBoard;
  body: unknown;
}

function orderSummary(state: SandboxState) {
  return [...state.orders.values()].map((o) => ({ account: o.account, order: o.record }));
}

function pay(ctx: AdminContext, id: string | undefined): Reply {
  const order = ctx.state.orders.get(Number(id));
  if (!order) return notFound('Pedido não encontrado!');
  if (!markPaid(ctx.state, order)) return fail(409, 'O pedido não está aguardando pagamento.');
  return ok(order.record);
}

export const adminRoutes: Route<AdminContext>[] = [
  { method: 'GET', pattern: '/health', handle: () => ok({ ok: true }) },
  ...updateAdminRoutes<AdminContext>(),
  ...offlineAdminRoutes<AdminContext>(),
  {
    method: 'POST',
    pattern: '/reset',
    handle: (ctx) => {
      ctx.reset();
      return ok({ ok: true });
    },
  },
  {
    method: 'POST',
    pattern: '/stock/restore',
    handle: (ctx) => ok({ restocked: ctx.state.restock() }),
  },
  { method: 'GET', pattern: '/faults', handle: (ctx) => ok(ctx.faults.list()) },
  {
    method: 'POST',
    pattern: '/faults',
    handle: (ctx) => {
      const specs = Array.isArray(ctx.body) ? ctx.body : [ctx.body];
      const added = [];
      for (const spec of specs) {
        const result = ctx.faults.add(spec);
        if (!result.ok) return fail(400, result.message);
        added.push(result.fault);
      }
      return ok(Array.isArray(ctx.body) ? added : added[0], 201);
    },
  },
  {
    method: 'DELETE',
    pattern: '/faults',
    handle: (ctx) => {
      ctx.faults.clear();
      return ok({ ok: true });
    },
  },
  { method: 'GET', pattern: '/orders', handle: (ctx) => ok(orderSummary(ctx.state)) },
  { method: 'POST', pattern: '/orders/:id/pay', handle: (ctx, p) => pay(ctx, p.id) },
  { method: 'GET', pattern: '/order-requests', handle: (ctx) => ok(ctx.state.orderRequests) },
  { method: 'GET', pattern: '/reprints', handle: (ctx) => ok(ctx.state.reprints) },
  { method: 'GET', pattern: '/requests', handle: (ctx) => ok(ctx.log.list()) },
  {
    method: 'DELETE',
    pattern: '/requests',
    handle: (ctx) => {
      ctx.log.clear();
      return ok({ ok: true });
    },
  },
  {
    method: 'POST',
    pattern: '/tokens/expire',
    handle: (ctx) => ok({ expired: ctx.state.tokens.expireAll() }),
  },
  {
    method: 'GET',
    pattern: '/accounts',
    handle: (ctx) =>
      ok(ctx.state.accounts.map((a) => ({ usuario: a.usuario, senha: a.senha, cobre: a.cobre }))),
  },
];

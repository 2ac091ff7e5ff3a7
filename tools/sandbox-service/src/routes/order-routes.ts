import { asRecord, withAccount, type ServiceContext } from '../http/context.ts';
import { badRequest, forbidden, invalidField, notFound, ok } from '../http/reply.ts';
import type { Route } from '../http/router.ts';
import { formatDateTime } from '../state/dates.ts';
import type { Account, Order } from '../state/types.ts';
import { cancelOrder, createOrder, STATUS_APPROVED } from '../orders/order-lifecycle.ts';
import { refundRefusal } from '../orders/order-refunds.ts';
import { reservedItemsOf } from '../orders/offline-order.ts';

// Orders of other points of sale do not exist for this one.
function orderOf(ctx: ServiceContext, account: Account, id: string | undefined): Order | undefined {
  const order = ctx.state.orders.get(Number(id));
  return order && order.account === account.usuario ? order : undefined;
}

const ORDER_NOT_FOUND = 'Pedido não encontrado!';

const IDEMPOTENCY_HEADER = 'idempotency-key';

/**
 * Creates an order. A creation sent again under the same idempotency key (a retry after a lost
 * answer) answers the order the key already made, as it stands now, and creates none.
 */
const register = withAccount((ctx, _params, account) => {
  const header = ctx.headers[IDEMPOTENCY_HEADER];
  const key = typeof header === 'string' && header !== '' ? `${account.usuario}\n${header}` : null;
  const known = key === null ? undefined : ctx.state.orders.get(ctx.state.orderKeys.get(key) ?? 0);
  if (known) return ok(known.record, 201);
  const offline = asRecord(ctx.body)?.offline;
  const reserved =
    offline === undefined ? null : reservedItemsOf(ctx.state, account, offline, ctx.now);
  if (reserved && 'kind' in reserved) return reserved;
  const reply = createOrder(
    ctx.state,
    account,
    ctx.body,
    ctx.now,
    ctx.options.pixDelaySeconds,
    reserved,
  );
  const id = (reply.body as { id?: unknown } | null)?.id;
  if (key !== null && reply.status === 201 && typeof id === 'number') {
    ctx.state.orderKeys.set(key, id);
  }
  return reply;
});

const read = withAccount((ctx, params, account) => {
  const order = orderOf(ctx, account, params.order);
  return order ? ok(order.record) : notFound(ORDER_NOT_FOUND);
});

const cancel = withAccount((ctx, params, account) => {
  const order = orderOf(ctx, account, params.order);
  if (!order) return notFound(ORDER_NOT_FOUND);
  const body = asRecord(ctx.body) ?? {};
  if (body.status !== 'estornado')
    return invalidField('status', 'Informe o status "estornado" para cancelar o pedido!');
  if (order.record.status.codigo === STATUS_APPROVED.codigo) {
    const refusal = refundRefusal(ctx.state, account, order);
    if (refusal) return forbidden(refusal);
  }
  if (!cancelOrder(ctx.state, account, order, body.motivo, ctx.now))
    return badRequest('O pedido já foi cancelado!');
  return ok({ message: 'Pedido cancelado com sucesso!', pedido: order.record });
});

const REPRINT_GRANTS = ['yes', 'yesWithPIN'];

const recordReprint = withAccount((ctx, params, account) => {
  const order = orderOf(ctx, account, params.order);
  if (!order) return notFound(ORDER_NOT_FOUND);
  if (!REPRINT_GRANTS.includes(account.user.permissions.reprint ?? ''))
    return forbidden('Usuário sem permissão para reimprimir!');
  if (order.record.status.codigo !== STATUS_APPROVED.codigo)
    return badRequest('Só é possível reimprimir pedidos aprovados!');
  const body = asRecord(ctx.body) ?? {};
  ctx.state.reprints.push({
    pedido: order.record.id,
    usuario: account.usuario,
    data: formatDateTime(ctx.now),
    motivo: body.motivo ?? null,
    ingresso: body.ingresso ?? null,
  });
  const count = ctx.state.reprints.filter((r) => r.pedido === order.record.id).length;
  return ok(
    { message: 'Reimpressão registrada!', pedido: order.record.id, reimpressoes: count },
    201,
  );
});

export const orderRoutes: Route<ServiceContext>[] = [
  { method: 'POST', pattern: '/pedidos', handle: register },
  { method: 'GET', pattern: '/pedidos/:order', handle: read },
  { method: 'PATCH', pattern: '/pedidos/:order', handle: cancel },
  { method: 'POST', pattern: '/pedidos/:order/reimpressao', handle: recordReprint },
];

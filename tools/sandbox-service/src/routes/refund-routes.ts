import { asRecord, withAccount, type ServiceContext } from '../http/context.ts';
import { badRequest, forbidden, invalidField, notFound, ok } from '../http/reply.ts';
import type { Route } from '../http/router.ts';
import { closeOrder } from '../orders/order-lifecycle.ts';
import {
  itemsOf,
  liveCodesOf,
  recordRefund,
  refundedCodesOf,
  refundRefusal,
} from '../orders/order-refunds.ts';
import type { Order } from '../state/types.ts';

const ORDER_NOT_FOUND = 'Pedido não encontrado!';

/**
 * A refund of some of an order's tickets or vouchers: `itens` (their codes) and `motivo`. The
 * answer gives what was paid back (`valor_estornado`) and the order as it stands; refunding the
 * last live items cancels the order as the whole refund does.
 */
const refundItems = withAccount((ctx, params, account) => {
  const order = ctx.state.orders.get(Number(params.order));
  if (!order || order.account !== account.usuario) return notFound(ORDER_NOT_FOUND);
  const refusal = refundRefusal(ctx.state, account, order);
  if (refusal) return forbidden(refusal);
  const body = asRecord(ctx.body) ?? {};
  const codes = body.itens;
  if (!Array.isArray(codes) || codes.length === 0 || !codes.every((c) => typeof c === 'string'))
    return invalidField('itens', 'Informe os códigos dos itens a estornar!');
  const known = new Set(itemsOf(order).map((i) => i.codigo));
  const refunded = refundedCodesOf(order);
  for (const code of codes as string[]) {
    if (!known.has(code)) return invalidField('itens', `O item ${code} não pertence ao pedido!`);
    if (refunded.has(code)) return invalidField('itens', `O item ${code} já foi estornado!`);
  }
  const live = liveCodesOf(order);
  const whole = live.every((c) => codes.includes(c));
  // A coupon's discount cannot be split between items: such orders are refunded whole.
  if (!whole && order.record.cupom)
    return badRequest('Pedidos com cupom só podem ser estornados por inteiro!');
  const refund = recordRefund(
    ctx.state,
    account,
    order,
    [...new Set(codes as string[])],
    body.motivo,
    ctx.now,
  );
  if (whole) closeOrder(ctx.state, order, body.motivo);
  return ok({
    message: 'Estorno realizado com sucesso!',
    valor_estornado: refund.valor,
    estorno: refund,
    pedido: order.record,
  });
});

function orderWithCode(orders: Iterable<Order>, code: string): Order | undefined {
  for (const order of orders) {
    if (itemsOf(order).some((i) => i.codigo === code)) return order;
  }
  return undefined;
}

/** Whether a ticket's or voucher's code lets its holder in: what the gate asks. */
const checkCode = withAccount((ctx, params, account) => {
  const code = params.code ?? '';
  const order = orderWithCode(ctx.state.orders.values(), code);
  if (!order || order.account !== account.usuario) return notFound('Código não encontrado!');
  const situacao = refundedCodesOf(order).has(code)
    ? 'estornado'
    : order.record.status.codigo === 'aprovado'
      ? 'valido'
      : 'cancelado';
  return ok({
    codigo: code,
    valido: situacao === 'valido',
    situacao,
    pedido: order.record.id,
    numero: order.record.numero,
  });
});

export const refundRoutes: Route<ServiceContext>[] = [
  { method: 'POST', pattern: '/pedidos/:order/estorno', handle: refundItems },
  { method: 'GET', pattern: '/codigos/:code', handle: checkCode },
];

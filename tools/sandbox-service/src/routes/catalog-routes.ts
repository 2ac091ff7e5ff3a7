import { withAccount, type ServiceContext } from '../http/context.ts';
import { invalidField, notFound, ok } from '../http/reply.ts';
import type { Route } from '../http/router.ts';
import { presentAvailability, presentEvent, presentProduct, presentSector } from './present.ts';

const EVENT_NOT_FOUND = 'Evento não encontrado!';

const listEvents = withAccount((ctx, _params, account) =>
  ok(
    account.eventIds
      .map((id) => ctx.state.events.find((e) => e.id === id))
      .filter((e) => e !== undefined)
      .map((e) => presentEvent(e, ctx.pictureUrl)),
  ),
);

const listSectors = withAccount((ctx, params, account) => {
  const event = ctx.state.eventFor(account, Number(params.event));
  if (!event) return notFound(EVENT_NOT_FOUND);
  return ok(event.tem_ingresso === 1 ? event.setores.map(presentSector) : []);
});

const sectorAvailability = withAccount((ctx, params, account) => {
  const event = ctx.state.eventFor(account, Number(params.event));
  if (!event) return notFound(EVENT_NOT_FOUND);
  const sector = event.setores.find((s) => s.id === Number(params.sector));
  if (!sector) return notFound('Setor não encontrado!');
  let session: string | null = null;
  if (event.sessaoList.length > 0) {
    session = ctx.query.get('sessao');
    if (!session) return invalidField('sessao', 'Informe a sessão do evento!');
    if (!event.sessaoList.some((s) => s.hash === session))
      return notFound('Sessão não encontrada!');
  }
  return ok(presentAvailability(ctx.state, sector, session));
});

// Only active products with a stock figure are offered.
const listProducts = withAccount((ctx, params, account) => {
  const event = ctx.state.eventFor(account, Number(params.event));
  if (!event) return notFound(EVENT_NOT_FOUND);
  if (event.tem_produto !== 1) return ok([]);
  return ok(
    ctx.state.products
      .filter((p) => p.ativo && p.estoque !== null && p.eventIds.includes(event.id))
      .map((p) => presentProduct(p, ctx.pictureUrl)),
  );
});

const findCoupon = withAccount((ctx, params, account) => {
  const event = ctx.state.eventFor(account, Number(params.event));
  if (!event) return notFound(EVENT_NOT_FOUND);
  const code = (params.code ?? '').toLowerCase();
  const coupon = ctx.state.coupons.find(
    (c) => c.eventIds.includes(event.id) && c.codigo.toLowerCase() === code,
  );
  if (!coupon) return notFound('Cupom não encontrado ou expirado!');
  const { eventIds: _ids, ...record } = coupon;
  return ok(record);
});

export const catalogRoutes: Route<ServiceContext>[] = [
  { method: 'GET', pattern: '/eventos', handle: listEvents },
  { method: 'GET', pattern: '/eventos/:event/ingressos/setores', handle: listSectors },
  {
    method: 'GET',
    pattern: '/eventos/:event/ingressos/setores/:sector',
    handle: sectorAvailability,
  },
  { method: 'GET', pattern: '/eventos/:event/produtos', handle: listProducts },
  { method: 'GET', pattern: '/eventos/:event/cupons/:code', handle: findCoupon },
];

// The offline reserve: taken for the counter, read back, and its unsold codes returned.
import { asNumber, withAccount, type ServiceContext } from '../http/context.ts';
import { notFound, ok } from '../http/reply.ts';
import type { Route } from '../http/router.ts';
import {
  expireIfDue,
  makeReserve,
  presentReserve,
  returnCodes,
} from '../orders/offline-reserve.ts';
import type { OfflineReserve } from '../state/reserves.ts';
import type { Account } from '../state/types.ts';

const RESERVE_NOT_FOUND = 'Reserva offline não encontrada!';

function reserveOf(ctx: ServiceContext, account: Account, id: string | undefined) {
  const reserve = ctx.state.reserves.of(account.usuario, asNumber(id));
  if (reserve) expireIfDue(ctx.state, reserve, ctx.now);
  return reserve;
}

const reserve = withAccount((ctx, params, account) => {
  const made = makeReserve(
    ctx.state,
    account,
    asNumber(params.event),
    ctx.body,
    ctx.now,
    ctx.options.reserveTtlSeconds,
  );
  return 'kind' in made ? made : ok(presentReserve(made), 201);
});

const read = withAccount((ctx, params, account) => {
  const found = reserveOf(ctx, account, params.id);
  return found ? ok(presentReserve(found)) : notFound(RESERVE_NOT_FOUND);
});

const giveBack = withAccount((ctx, params, account) => {
  const found: OfflineReserve | undefined = reserveOf(ctx, account, params.id);
  if (!found) return notFound(RESERVE_NOT_FOUND);
  return returnCodes(ctx.state, found, ctx.body) ?? ok(presentReserve(found));
});

export const offlineRoutes: Route<ServiceContext>[] = [
  { method: 'POST', pattern: '/eventos/:event/reservas-offline', handle: reserve },
  { method: 'GET', pattern: '/reservas-offline/:id', handle: read },
  { method: 'POST', pattern: '/reservas-offline/:id/devolucao', handle: giveBack },
];

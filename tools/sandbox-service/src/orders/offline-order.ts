// An order sold at the counter from an offline reserve and registered later: it carries the
// reserve's own codes, so what was printed offline is what the gate accepts.
import { asNumber, asRecord } from '../http/context.ts';
import { forbidden, invalidField, type JsonReply } from '../http/reply.ts';
import { formatDateTime } from '../state/dates.ts';
import type { SandboxState } from '../state/sandbox-state.ts';
import type { ReserveUnit } from '../state/reserves.ts';
import type { Account } from '../state/types.ts';
import { expireIfDue, OFFLINE_GRANTS, productLineKey, ticketLineKey } from './offline-reserve.ts';
import type { ReservedItems } from './order-lifecycle.ts';
import type { OrderPlan } from './order-plan.ts';

const FIELD = 'offline';

/** The plan's units by what they stand for, one count per unit. */
function wantedUnits(plan: OrderPlan): Map<string, number> {
  const wanted = new Map<string, number>();
  const add = (key: string, n: number) => wanted.set(key, (wanted.get(key) ?? 0) + n);
  for (const line of plan.tickets) add(ticketLineKey(line), line.quantity);
  for (const line of plan.products) add(productLineKey(line), line.quantity);
  return wanted;
}

/** Reads the request's `offline` member; the reserved items it names, or the refusal. */
export function reservedItemsOf(
  state: SandboxState,
  account: Account,
  value: unknown,
  now: Date,
): ReservedItems | JsonReply {
  if (!OFFLINE_GRANTS.includes(account.user.permissions.orderOffline ?? ''))
    return forbidden('Usuário sem permissão para vender offline!');
  const offline = asRecord(value) ?? {};
  const reserve = state.reserves.of(account.usuario, asNumber(offline.reserva));
  if (!reserve) return invalidField(FIELD, 'Reserva offline não encontrada!');
  const codes = offline.codigos;
  if (!Array.isArray(codes) || codes.length === 0 || !codes.every((c) => typeof c === 'string'))
    return invalidField(FIELD, 'Informe os códigos vendidos offline!');
  if (new Set(codes).size !== codes.length)
    return invalidField(FIELD, 'O mesmo código foi informado duas vezes!');
  const soldAt = typeof offline.vendido_em === 'string' ? new Date(offline.vendido_em) : null;
  if (!soldAt || Number.isNaN(soldAt.getTime()))
    return invalidField(FIELD, 'Informe quando a venda offline foi feita!');

  expireIfDue(state, reserve, now);
  if (reserve.expiredAt !== null || soldAt.getTime() >= reserve.validUntil.getTime())
    return invalidField(
      FIELD,
      `A reserva offline venceu em ${formatDateTime(reserve.validUntil)} e seus códigos voltaram à venda!`,
    );
  const units: ReserveUnit[] = [];
  for (const code of codes as string[]) {
    const unit = reserve.units.find((u) => u.item.codigo === code);
    if (!unit) return invalidField(FIELD, `O código ${code} não pertence à reserva offline!`);
    if (unit.situacao === 'vendido')
      return invalidField(FIELD, `O código ${code} já foi vendido no pedido ${unit.pedido}!`);
    if (unit.situacao === 'devolvido')
      return invalidField(FIELD, `O código ${code} foi devolvido à venda online!`);
    units.push(unit);
  }

  return {
    recordExtra: {
      offline: { reserva: reserve.id, vendido_em: soldAt.toISOString() },
    },
    take: (plan, orderId) => {
      const wanted = wantedUnits(plan);
      for (const unit of units) wanted.set(unit.lineKey, (wanted.get(unit.lineKey) ?? 0) - 1);
      if ([...wanted.values()].some((n) => n !== 0))
        return invalidField(FIELD, 'Os códigos não correspondem aos itens do pedido!');
      for (const unit of units) {
        unit.situacao = 'vendido';
        unit.pedido = orderId;
      }
      return {
        items: units.map((u, i) => ({ ...structuredClone(u.item), numero: i + 1 })),
        holds: units.map((u) => u.hold),
      };
    },
  };
}

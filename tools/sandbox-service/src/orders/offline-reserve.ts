// Making, returning and expiring offline reserves: the units leave online sale when reserved and
// come back when returned unsold or when the reserve runs out.
import { asNumber, asRecord } from '../http/context.ts';
import { badRequest, forbidden, invalidField, type JsonReply } from '../http/reply.ts';
import { availabilityKey } from '../seed/load-seed.ts';
import { formatDateTime } from '../state/dates.ts';
import {
  reservedUnits,
  reserveStatus,
  type OfflineReserve,
  type ReserveUnit,
} from '../state/reserves.ts';
import type { SandboxState } from '../state/sandbox-state.ts';
import type { Account, SandboxEvent } from '../state/types.ts';
import { buildTickets, buildVouchers } from './order-items.ts';
import {
  applyHolds,
  available,
  isReply,
  readProductLines,
  readTicketLines,
  type ProductLine,
  type TicketLine,
} from './order-plan.ts';

export const OFFLINE_GRANTS = ['yes', 'yesWithPIN'];

/** What a unit stands for: the same key for a reserved unit and an order line that sells it. */
export const ticketLineKey = (line: TicketLine): string =>
  `${line.sector.id}|${line.session?.hash ?? '0'}|${line.type.id}`;
export const productLineKey = (line: ProductLine): string => `produto|${line.product.id}`;

function unitsOf(
  state: SandboxState,
  event: SandboxEvent,
  tickets: TicketLine[],
  products: ProductLine[],
): ReserveUnit[] {
  const units: ReserveUnit[] = [];
  for (const line of tickets) {
    const hold = {
      key: availabilityKey(line.sector.id, null, line.session?.hash ?? null),
      quantity: 1,
    };
    for (const item of buildTickets(state, event, [line]))
      units.push(unit(item, hold, ticketLineKey(line)));
  }
  for (const line of products) {
    const hold = { key: `produto|${line.product.id}`, quantity: 1 };
    for (const item of buildVouchers(state, event, [line]))
      units.push(unit(item, hold, productLineKey(line)));
  }
  return units;
}

function unit(item: unknown, hold: ReserveUnit['hold'], lineKey: string): ReserveUnit {
  const printable = { ...(item as Record<string, unknown> & { codigo: string }) };
  delete printable.numero; // numbered within the order that sells it
  return { item: printable, hold, lineKey, situacao: 'reservado', pedido: null };
}

/** Takes the requested units from online sale; the reserve, or the refusal. */
export function makeReserve(
  state: SandboxState,
  account: Account,
  eventId: number,
  rawBody: unknown,
  now: Date,
  ttlSeconds: number,
): OfflineReserve | JsonReply {
  if (!OFFLINE_GRANTS.includes(account.user.permissions.orderOffline ?? ''))
    return forbidden('Usuário sem permissão para vender offline!');
  const event = state.eventFor(account, eventId);
  if (!event) return invalidField('evento', 'Evento não encontrado!');
  const body = asRecord(rawBody) ?? {};
  const tickets = Array.isArray(body.ingressoList) ? body.ingressoList : [];
  const products = Array.isArray(body.produtoList) ? body.produtoList : [];
  if (tickets.length > 0 === products.length > 0)
    return badRequest('Informe os ingressos ou os produtos da reserva.');
  const scope = tickets.length > 0 ? 'ingresso' : 'produto';
  if (scope === 'ingresso' && (event.tem_ingresso !== 1 || account.user.features.tickets !== 'yes'))
    return forbidden('Venda de ingressos não disponível para o PDV neste evento!');
  if (scope === 'produto' && (event.tem_produto !== 1 || account.user.features.products !== 'yes'))
    return forbidden('Venda de produtos não disponível para o PDV neste evento!');

  const field = scope === 'ingresso' ? 'ingressoList' : 'produtoList';
  const lines =
    scope === 'ingresso'
      ? readTicketLines(event, tickets, now)
      : readProductLines(state, event, products);
  if (isReply(lines)) return lines;
  const ticketLines = scope === 'ingresso' ? (lines.lines as TicketLine[]) : [];
  // A place is chosen at the counter from what the service says is free: not offline.
  if (ticketLines.some((l) => l.place !== null))
    return invalidField(field, 'Setores com lugares marcados não podem ser reservados offline!');
  for (const [key, quantity] of lines.holds) {
    if (available(state, key) < quantity) {
      const message =
        scope === 'ingresso'
          ? 'Ingressos esgotados ou em quantidade insuficiente para a reserva!'
          : 'Estoque insuficiente para a reserva!';
      return invalidField(field, message);
    }
  }

  const units = unitsOf(
    state,
    event,
    ticketLines,
    scope === 'produto' ? (lines.lines as ProductLine[]) : [],
  );
  applyHolds(
    state,
    units.map((u) => u.hold),
    1,
  );
  const reserve: OfflineReserve = {
    id: state.reserves.nextId(),
    account: account.usuario,
    eventId: event.id,
    eventTitle: event.titulo,
    listName: scope === 'ingresso' ? 'ticketList' : 'voucherList',
    createdAt: now,
    validUntil: new Date(now.getTime() + ttlSeconds * 1000),
    expiredAt: null,
    units,
  };
  state.reserves.byId.set(reserve.id, reserve);
  state.schedule(ttlSeconds * 1000, () => expireIfDue(state, reserve, new Date()));
  return reserve;
}

/** Gives the unsold units back to online sale once the reserve's time is past. */
export function expireIfDue(state: SandboxState, reserve: OfflineReserve, now: Date): void {
  if (reserve.expiredAt !== null || now.getTime() < reserve.validUntil.getTime()) return;
  const left = reservedUnits(reserve);
  for (const u of left) u.situacao = 'devolvido';
  applyHolds(
    state,
    left.map((u) => u.hold),
    -1,
  );
  reserve.expiredAt = now;
}

/**
 * Gives the named unsold codes back to online sale. A code returned already is skipped, so a
 * return sent again changes nothing; a sold or unknown code refuses the whole return.
 */
export function returnCodes(
  state: SandboxState,
  reserve: OfflineReserve,
  rawBody: unknown,
): JsonReply | null {
  const codes = asRecord(rawBody)?.codigos;
  if (!Array.isArray(codes) || !codes.every((c) => typeof c === 'string'))
    return invalidField('codigos', 'Informe os códigos a devolver!');
  const units: ReserveUnit[] = [];
  for (const code of codes as string[]) {
    const found = reserve.units.find((u) => u.item.codigo === code);
    if (!found) return invalidField('codigos', `O código ${code} não pertence à reserva!`);
    if (found.situacao === 'vendido')
      return invalidField('codigos', `O código ${code} já foi vendido e não pode ser devolvido!`);
    if (found.situacao === 'reservado' && !units.includes(found)) units.push(found);
  }
  for (const u of units) u.situacao = 'devolvido';
  applyHolds(
    state,
    units.map((u) => u.hold),
    -1,
  );
  return null;
}

/** The reserve as the terminal reads it: every unit with its code and where it stands. */
export function presentReserve(reserve: OfflineReserve): Record<string, unknown> {
  return {
    id: reserve.id,
    evento: { id: reserve.eventId, titulo: reserve.eventTitle },
    data: formatDateTime(reserve.createdAt),
    validade: reserve.validUntil.toISOString(),
    status: reserveStatus(reserve),
    [reserve.listName]: reserve.units.map((u) => ({
      ...structuredClone(u.item),
      situacao: u.situacao,
      pedido: u.pedido,
    })),
  };
}

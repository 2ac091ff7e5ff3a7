import type { OfflineReserve, ReserveBalance, ReservableItem, ReserveUnit } from './offlineTypes';

export const ticketItemKey = (sectorId: number, session: string | null, typeId: number): string =>
  `ticket:${sectorId}|${session ?? '0'}|${typeId}`;
export const productItemKey = (productId: number): string => `product:${productId}`;

/** Whether the reserve may still be sold from at `nowMs`: an expired one never is. */
export function isReserveUsable(reserve: OfflineReserve | null, nowMs: number): boolean {
  return reserve !== null && nowMs < reserve.validUntil && unsoldUnits(reserve).length > 0;
}

export const unsoldUnits = (reserve: OfflineReserve): ReserveUnit[] =>
  reserve.units.filter((u) => u.state === 'reserved');

/** Per item, in the reserve's order: how many were reserved and how many are left to sell. */
export function reserveBalances(reserve: OfflineReserve): ReserveBalance[] {
  const balances = new Map<string, ReserveBalance>();
  for (const unit of reserve.units) {
    const balance = balances.get(unit.itemKey) ?? {
      itemKey: unit.itemKey,
      name: unit.name,
      reserved: 0,
      left: 0,
    };
    if (unit.state !== 'returned') balance.reserved += 1;
    if (unit.state === 'reserved') balance.left += 1;
    balances.set(unit.itemKey, balance);
  }
  return [...balances.values()];
}

/** "2 Inteira, 1 Meia": what is left, for the offline banner. */
export function leftText(reserve: OfflineReserve): string {
  const parts = reserveBalances(reserve)
    .filter((b) => b.left > 0)
    .map((b) => `${b.left} ${b.name}`);
  return parts.length > 0 ? parts.join(', ') : 'nada';
}

/**
 * The codes a sale of `quantities` (units per item key) takes, the first unsold of each item;
 * null when the reserve does not have that many left.
 */
export function codesFor(
  reserve: OfflineReserve,
  quantities: ReadonlyMap<string, number>,
): ReserveUnit[] | null {
  const taken: ReserveUnit[] = [];
  for (const [itemKey, quantity] of quantities) {
    const units = unsoldUnits(reserve).filter((u) => u.itemKey === itemKey);
    if (units.length < quantity) return null;
    taken.push(...units.slice(0, quantity));
  }
  return taken;
}

/** The body of the reserve request: the order request's lines for the chosen quantities. */
export function reserveRequestBody(
  items: readonly ReservableItem[],
  quantities: Readonly<Record<string, number>>,
): Record<string, unknown> {
  const chosen = items.filter((item) => (quantities[item.itemKey] ?? 0) > 0);
  const products = chosen.filter((item) => item.productId !== undefined);
  if (products.length > 0)
    return {
      produtoList: products.map((p) => ({ id: p.productId, quantidade: quantities[p.itemKey] })),
    };
  return {
    ingressoList: chosen.map((t) => ({
      setor: t.sectorId,
      ...(t.session ? { sessao: t.session } : {}),
      tipoingressoList: [{ id: t.typeId, quantidade: quantities[t.itemKey] }],
    })),
  };
}

import type { JsonValue } from '../../native';
import type { OrderRecord, OrderRequest } from '../order/orderTypes';
import type { OfflineReserve, ReserveUnit } from './offlineTypes';
import { codesFor, productItemKey, ticketItemKey } from './reserveRules';

/** Where the order number stands on the pages of a sale the service has not registered yet. */
export const OFFLINE_ORDER_NUMBER = 'a registrar (offline)';

export const NOT_IN_RESERVE_TEXT =
  'Sem conexão: só os itens da reserva offline podem ser vendidos, até o que resta dela!';

/**
 * Units per item the request sells; null when a line cannot come from a reserve (a place, a
 * coupon: the service is needed for them).
 */
export function reservedQuantitiesOf(request: OrderRequest): Map<string, number> | null {
  if (request.cupom !== undefined) return null;
  const quantities = new Map<string, number>();
  const add = (key: string, n: number) => quantities.set(key, (quantities.get(key) ?? 0) + n);
  for (const line of request.ingressoList ?? []) {
    if (line.area !== undefined || line.mesa !== undefined || line.cadeira !== undefined)
      return null;
    for (const type of line.tipoingressoList)
      add(ticketItemKey(line.setor, line.sessao ?? null, type.id), type.quantidade);
  }
  for (const line of request.produtoList ?? []) add(productItemKey(line.id), line.quantidade);
  return quantities;
}

/** The reserve's units a sale takes, or null when it asks for what the reserve does not hold. */
export function unitsForSale(reserve: OfflineReserve, request: OrderRequest): ReserveUnit[] | null {
  const quantities = reservedQuantitiesOf(request);
  return quantities ? codesFor(reserve, quantities) : null;
}

/** The order request sent once the service answers: the reserve, the codes, when sold. */
export function offlineRequestOf(
  request: OrderRequest,
  reserveId: number,
  units: readonly ReserveUnit[],
  soldAt: number,
): { [member: string]: JsonValue } {
  return {
    ...(request as unknown as { [member: string]: JsonValue }),
    offline: {
      reserva: reserveId,
      codigos: units.map((u) => u.code),
      vendido_em: new Date(soldAt).toISOString(),
    },
  };
}

/**
 * The order as the pages print it before the service knows it: the reserve's units in page
 * order, numbered, and "a registrar" where the order number would stand.
 */
export function offlineOrderOf(
  key: string,
  reserve: OfflineReserve,
  units: readonly ReserveUnit[],
  pointOfSale: { id?: number | string } | null,
  total: number,
  paymentName: string | null,
): OrderRecord {
  const list = reserve.module === 'ticket' ? 'ticketList' : 'voucherList';
  const items = units.map((u, i) => ({ ...structuredClone(u.record), numero: i + 1 }));
  return {
    id: key as unknown as number,
    numero: OFFLINE_ORDER_NUMBER,
    status: { id: 0, codigo: 'offline', nome: 'Venda offline a enviar' },
    formapagamento: { nome: paymentName ?? '' },
    valor_total: total,
    pontovenda: pointOfSale ? { ...pointOfSale } : null,
    quantidade_ingresso: list === 'ticketList' ? items.length : 0,
    quantidade_voucher: list === 'voucherList' ? items.length : 0,
    [list]: items,
  };
}

import type { RootState } from '../../app/store';
import { connectionRetries } from '../../core/api/connectionRetries';
import type { JsonValue } from '../../native';
import type { OrderRecord, OrderRequest } from '../order/orderTypes';
import type { RegistrationSummary } from '../journal/journalTypes';
import type { OfflineReserve } from './offlineTypes';
import { NOT_IN_RESERVE_TEXT, offlineOrderOf, offlineRequestOf, unitsForSale } from './offlineSale';
import { ReserveLedger } from './ReserveLedger';
import { isReserveUsable } from './reserveRules';

/** Payments that need no service: cash, and a card on the external card machine. */
export const OFFLINE_PAYMENT_TYPES = ['cash', 'creditcard', 'debitcard'];

export const PIX_OFFLINE_TEXT =
  'Sem conexão: PIX não está disponível. Receba em dinheiro ou cartão!';

/**
 * The reserve the checkout sells from now, or null to sell online as always: the service was
 * out of reach at the last attempt, a usable reserve of this event is in hand, and this sale was
 * never sent online.
 */
export function offlineReserveInUse(state: RootState, nowMs: number): OfflineReserve | null {
  const reserve = state.offline.reserve;
  if (!connectionRetries.currentConnection().down) return null;
  // A sale whose order request already left may be registered online: it never goes offline
  // under the same key (the lost-answer rules settle it).
  const key = state.payment.idempotencyKey;
  if (key && state.journal.entries.some((e) => e.key === key)) return null;
  if (!isReserveUsable(reserve, nowMs) || reserve?.eventId !== state.payment.sale?.event.id)
    return null;
  return reserve;
}

export type OfflineSaleOutcome =
  { ok: true; order: OrderRecord; reserve: OfflineReserve } | { ok: false; message: string };

/**
 * Sells the checkout's sale from the reserve: the codes and the sale go into the ledger in one
 * transaction, and the order the pages print is made from the reserve's units.
 */
export async function sellFromReserve(
  state: RootState,
  reserve: OfflineReserve,
  request: OrderRequest,
  summary: RegistrationSummary,
): Promise<OfflineSaleOutcome> {
  const account = state.journal.account;
  if (!account) return { ok: false, message: 'Nenhum operador conectado!' };
  if (!OFFLINE_PAYMENT_TYPES.includes(summary.paymentType ?? ''))
    return { ok: false, message: PIX_OFFLINE_TEXT };
  const units = unitsForSale(reserve, request);
  if (!units) return { ok: false, message: NOT_IN_RESERVE_TEXT };
  const codes = units.map((u) => u.code);
  const entry = {
    key: summary.key,
    id: summary.key,
    status: 'paid',
    time: summary.time,
    total: summary.total,
    paymentMethod: summary.paymentMethod,
    paymentType: summary.paymentType,
    eventId: summary.eventId,
    event: summary.event,
    module: summary.module,
    items: summary.items,
    codes,
    request: offlineRequestOf(request, reserve.id, units, summary.time),
    offline: { reserveId: reserve.id, codes, soldAt: summary.time },
  } as unknown as { [member: string]: JsonValue };
  try {
    await ReserveLedger.sell(account, reserve.id, codes, entry);
  } catch (failure) {
    return {
      ok: false,
      message: `A venda offline não pôde ser gravada: ${String(failure instanceof Error ? failure.message : failure)}`,
    };
  }
  const sold = new Set(codes);
  const after: OfflineReserve = {
    ...reserve,
    units: reserve.units.map((u) => (sold.has(u.code) ? { ...u, state: 'sold' } : u)),
  };
  const pointOfSale = state.auth.user?.pontovenda ?? null;
  return {
    ok: true,
    reserve: after,
    order: offlineOrderOf(
      summary.key,
      reserve,
      units,
      pointOfSale,
      summary.total,
      summary.paymentMethod,
    ),
  };
}

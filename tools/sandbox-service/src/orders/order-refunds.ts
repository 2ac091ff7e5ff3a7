import { round2 } from '../http/context.ts';
import { bookRefund, openRegisterOf } from '../state/cash-register.ts';
import { formatDateTime } from '../state/dates.ts';
import type { SandboxState } from '../state/sandbox-state.ts';
import type { Account, Order } from '../state/types.ts';

/** One refund of an order as its record shows it (`estornoList`). */
export interface RefundRecord {
  data: string;
  usuario: string;
  motivo: unknown;
  valor: number;
  itens: { codigo: string; valor: number }[];
}

interface Item {
  codigo: string;
  valor: number;
}

/** The order's tickets or vouchers with their printed price (0 for a courtesy). */
export function itemsOf(order: Order): Item[] {
  const list = (order.record.ticketList ?? order.record.voucherList ?? []) as unknown[];
  return list.flatMap((raw) => {
    const item = raw as { codigo?: unknown; valor?: unknown };
    if (typeof item.codigo !== 'string') return [];
    const valor = Number(item.valor);
    return [{ codigo: item.codigo, valor: Number.isFinite(valor) ? valor : 0 }];
  });
}

export function refundsOf(order: Order): RefundRecord[] {
  return (order.record.estornoList ?? []) as RefundRecord[];
}

export function refundedCodesOf(order: Order): Set<string> {
  return new Set(refundsOf(order).flatMap((r) => r.itens.map((i) => i.codigo)));
}

/**
 * What the refund of `codes` gives back: each item its share of what was paid (fees and
 * discount spread by price), and the last items of the order whatever is left, so the refunds
 * of one order always add up to its total.
 */
export function refundAmounts(order: Order, codes: string[]): { codigo: string; valor: number }[] {
  const items = itemsOf(order);
  const refunded = refundedCodesOf(order);
  const priced = items.reduce((sum, i) => sum + i.valor, 0);
  const left = items.filter((i) => !refunded.has(i.codigo));
  const paidBack = refundsOf(order).reduce((sum, r) => sum + r.valor, 0);
  const wanted = new Set(codes);
  const chosen = left.filter((i) => wanted.has(i.codigo));
  const shares = chosen.map((item) => ({
    codigo: item.codigo,
    valor: shareOf(order, item, priced, items.length),
  }));
  const last = shares.at(-1);
  if (last && chosen.length === left.length) {
    const others = shares.slice(0, -1).reduce((sum, i) => sum + i.valor, 0);
    last.valor = round2(order.total - paidBack - others);
  }
  return shares;
}

function shareOf(order: Order, item: Item, priced: number, count: number): number {
  if (priced <= 0) return round2(order.total / count);
  return round2((order.total * item.valor) / priced);
}

/** Records a refund of `codes` on the order, voids them and books the money paid back. */
export function recordRefund(
  state: SandboxState,
  account: Account,
  order: Order,
  codes: string[],
  reason: unknown,
  now: Date,
): RefundRecord {
  const itens = refundAmounts(order, codes);
  const refund: RefundRecord = {
    data: formatDateTime(now),
    usuario: account.usuario,
    motivo: reason ?? null,
    valor: round2(itens.reduce((sum, i) => sum + i.valor, 0)),
    itens,
  };
  order.record.estornoList = [...refundsOf(order), refund];
  order.record.valor_estornado = round2(refundsOf(order).reduce((sum, r) => sum + r.valor, 0));
  bookRefund(state, order, refund.valor, now);
  return refund;
}

/** The codes of the order that were not refunded yet. */
export function liveCodesOf(order: Order): string[] {
  const refunded = refundedCodesOf(order);
  return itemsOf(order)
    .map((i) => i.codigo)
    .filter((c) => !refunded.has(c));
}

export const REFUND_GRANTS = ['yes', 'yesWithPIN'];

/** Why the account cannot refund this order now, or null when it can. */
export function refundRefusal(state: SandboxState, account: Account, order: Order): string | null {
  if (!REFUND_GRANTS.includes(account.user.permissions.orderRefund ?? ''))
    return 'Usuário sem permissão para estornar pedidos!';
  if (order.record.status.codigo !== 'aprovado') return 'Só é possível estornar pedidos aprovados!';
  if (account.user.features.cashier === 'yes' && !openRegisterOf(state, order.account))
    return 'O caixa do PDV está fechado! Abra o caixa antes de estornar.';
  return null;
}

import type { OrderRecord } from '../order/orderTypes';

/** The reasons the operator picks from; "Outro" takes a text of its own. */
export const REFUND_REASONS = [
  'Desistência do cliente',
  'Erro na venda',
  'Evento alterado ou cancelado',
  'Outro',
] as const;
export type RefundReason = (typeof REFUND_REASONS)[number];
export const OTHER_REASON: RefundReason = 'Outro';

/** One ticket or voucher given back. */
export interface RefundedItem {
  code: string;
  name: string;
  /** Reais. */
  amount: number;
}

/** A refund of a sale as the journal keeps it. */
export interface SaleRefund {
  items: RefundedItem[];
  /** Reais paid back. */
  amount: number;
  reason: string;
  /** The payment method's name the money went back by ("Dinheiro"). */
  method: string;
  /** ms since the epoch. */
  time: number;
  operator: string;
}

/** A ticket or voucher of the order that can still be refunded. */
export interface RefundableItem {
  code: string;
  name: string;
  /** Its printed price, reais (0 for a courtesy). */
  price: number;
}

/** How the money goes back: it decides what the operator is told to do. */
export type RefundMoneyKind = 'cash' | 'card' | 'pix' | 'other';

const priceOf = (value: unknown) => {
  const price = Number(value);
  return Number.isFinite(price) ? price : 0;
};

/** Every ticket or voucher of the order with its code, name and price, in page order. */
export function orderItemsOf(order: OrderRecord): RefundableItem[] {
  const tickets = (order.ticketList ?? []).map((ticket) => ({
    code: ticket.codigo,
    name: ticket.tipoingresso?.nome || ticket.setor?.nome || `Ingresso ${String(ticket.numero)}`,
    price: priceOf(ticket.valor),
  }));
  const vouchers = (order.voucherList ?? []).map((voucher) => ({
    code: voucher.codigo,
    name: voucher.produto?.nome || `Voucher ${String(voucher.numero)}`,
    price: priceOf(voucher.valor),
  }));
  return [...tickets, ...vouchers].filter((item) => typeof item.code === 'string');
}

/** The codes already given back by the sale's refunds. */
export function refundedCodesOf(refunds: readonly SaleRefund[] | null | undefined): Set<string> {
  return new Set((refunds ?? []).flatMap((refund) => refund.items.map((item) => item.code)));
}

/** The reason as sent and printed: "Outro: <text>" for a reason of the operator's own. */
export function reasonText(reason: RefundReason, other: string): string {
  return reason === OTHER_REASON ? `${OTHER_REASON}: ${other.trim()}` : reason;
}

/** The payment type names the service and the terminal use, by how the money goes back. */
export function moneyKindOf(type: string | null | undefined): RefundMoneyKind {
  if (type === 'cash') return 'cash';
  if (type === 'creditcard' || type === 'debitcard') return 'card';
  if (type === 'pix') return 'pix';
  return 'other';
}

/** The order without its refunded tickets or vouchers; null when none is left. */
export function withoutRefunded(
  order: OrderRecord,
  refunds: readonly SaleRefund[] | null | undefined,
): OrderRecord | null {
  const refunded = refundedCodesOf(refunds);
  if (refunded.size === 0) return order;
  const live = <T extends { codigo: string }>(list: T[] | undefined) =>
    list?.filter((item) => !refunded.has(item.codigo));
  const copy: OrderRecord = {
    ...order,
    ticketList: live(order.ticketList),
    voucherList: live(order.voucherList),
  };
  if (!copy.ticketList) delete copy.ticketList;
  if (!copy.voucherList) delete copy.voucherList;
  return (copy.ticketList?.length ?? 0) + (copy.voucherList?.length ?? 0) > 0 ? copy : null;
}

import { isOrderCancelled, isOrderPending, type OrderRecord } from '../order/orderTypes';

export type JournalStatus = 'pending' | 'paid' | 'cancelled';

/**
 * One sale in the journal the host keeps per account. Plain values only: the host refuses
 * anything else, so no token, PIN digest or buyer document is ever written.
 */
export interface JournalEntry {
  id: number | string;
  numero?: number | string | null;
  pointOfSaleId?: number | string | null;
  pointOfSale?: string | null;
  eventId?: number | string | null;
  event?: string | null;
  /** Sale module: "ticket" prints tickets, anything else vouchers. */
  module?: string | null;
  /** When the service registered the order, in ms since the epoch. */
  time?: number;
  /** Reais. */
  total?: number | null;
  paymentMethod?: string | null;
  /** The pending payment's kind ("pix" for an instant transfer). */
  paymentType?: string | null;
  status?: JournalStatus;
  /** When its pages first came out, in ms since the epoch; null until then. */
  printedAt?: number | null;
  reprints?: number;
  lastReprintAt?: number | null;
}

/** A change to one entry: its id and the members that change. */
export type JournalChange = Pick<JournalEntry, 'id'> & Partial<JournalEntry>;

export function journalStatusOf(order: Pick<OrderRecord, 'status'>): JournalStatus {
  if (isOrderPending(order)) return 'pending';
  if (isOrderCancelled(order)) return 'cancelled';
  return 'paid';
}

const textOf = (value: unknown) =>
  typeof value === 'string' || typeof value === 'number' ? String(value) : null;
const idOf = (value: unknown) =>
  typeof value === 'string' || typeof value === 'number' ? value : null;

/** The entry of an order the service just registered on this terminal. */
export function journalEntryOf(
  order: OrderRecord,
  module: string | null | undefined,
  time: number,
): JournalEntry {
  const event = order.evento as { id?: unknown; titulo?: unknown; nome?: unknown } | null;
  return {
    id: order.id,
    numero: idOf(order.numero),
    pointOfSaleId: idOf(order.pontovenda?.id),
    pointOfSale: textOf(order.pontovenda?.nome),
    eventId: idOf(event?.id),
    event: textOf(event?.titulo ?? event?.nome),
    module: module ?? null,
    time,
    total: typeof order.valor_total === 'number' ? order.valor_total : null,
    paymentMethod: textOf(order.formapagamento?.nome),
    paymentType: textOf(order.pagamento?.tipo),
    status: journalStatusOf(order),
    printedAt: null,
    reprints: 0,
  };
}

/** A paid sale whose pages never came out. */
export const isUnprinted = (entry: JournalEntry) => entry.status === 'paid' && !entry.printedAt;

import type { JsonValue } from '../../native';
import type { SaleRefund } from '../refund/refundTypes';
import {
  isOrderCancelled,
  isOrderPending,
  type OrderRecord,
  type OrderRequest,
} from '../order/orderTypes';

/**
 * "registering": the order request went out (or is about to) and no order came back yet;
 * "refused": the service answered that request with a refusal.
 */
export type JournalStatus = 'registering' | 'pending' | 'paid' | 'cancelled' | 'refused';

/** How far the sale's first print got, as the host records it while printing. */
export type JournalPrintState = 'printing' | 'failed' | 'printed';

/** A line of the sale for the operator's eyes. */
export interface JournalItem {
  name: string;
  quantity: number;
}

/**
 * One sale in the ledger the host keeps per account, known by its idempotency key. Plain
 * values, but for the order request kept while the order is unknown (dropped once it is) and
 * the sale's lines: the host refuses anything else, so no token or PIN digest is ever written.
 */
export interface JournalEntry {
  /** The key the order request is sent under, every time: the sale's identity. */
  key: string;
  /** The order id; the idempotency key until the order is known. */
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
  /** The order request, kept only while the order is unknown. */
  request?: OrderRequest | null;
  /** The sale's event and lines, to recognise the same cart sold again. */
  saleKey?: string | null;
  items?: JournalItem[];
  /** The service's text when it refused the registration. */
  refusal?: string | null;
  printState?: JournalPrintState | null;
  printStartedAt?: number | null;
  /**
   * Pages of the whole job that may be out: those the printer took (a power loss empties its
   * buffer), or, after a failure, those a confirming printer confirmed; absent while it told
   * nothing.
   */
  pagesTaken?: number | null;
  /** Pages of the whole job known to be on paper: confirmed, or the whole job once it ended well. */
  pagesPrinted?: number | null;
  pagesTotal?: number | null;
  /** The codes its tickets or vouchers carry in their QR, in page order: a scan finds the sale. */
  codes?: string[];
  /** What was given back of it, oldest first. */
  refunds?: SaleRefund[];
  /** Sold from the offline reserve: its codes and time; `sentAt` once the service has it. */
  offline?: { reserveId: number; codes: string[]; soldAt: number; sentAt?: number | null } | null;
}

/** A change to one entry: its key and the members that change. */
export type JournalChange = Pick<JournalEntry, 'key'> & Partial<JournalEntry>;

export function journalStatusOf(order: Pick<OrderRecord, 'status'>): JournalStatus {
  if (isOrderPending(order)) return 'pending';
  if (isOrderCancelled(order)) return 'cancelled';
  return 'paid';
}

const textOf = (value: unknown) =>
  typeof value === 'string' || typeof value === 'number' ? String(value) : null;
const idOf = (value: unknown) =>
  typeof value === 'string' || typeof value === 'number' ? value : null;

/** The codes of the order's tickets or vouchers (none while a transfer is pending). */
export function codesOf(order: Pick<OrderRecord, 'ticketList' | 'voucherList'>): string[] {
  return [...(order.ticketList ?? []), ...(order.voucherList ?? [])]
    .map((item) => item.codigo)
    .filter((code): code is string => typeof code === 'string' && code !== '');
}

/**
 * The members of an order the service registered on this terminal under `key`: they land on the
 * entry of its registration, whose time, lines and method they keep.
 */
export function orderMembersOf(order: OrderRecord, key: string): JournalChange {
  const event = order.evento as { id?: unknown; titulo?: unknown; nome?: unknown } | null;
  const change: JournalChange = {
    key,
    id: order.id,
    numero: idOf(order.numero),
    pointOfSaleId: idOf(order.pontovenda?.id),
    pointOfSale: textOf(order.pontovenda?.nome),
    status: journalStatusOf(order),
    request: null,
  };
  if (idOf(event?.id) !== null) change.eventId = idOf(event?.id);
  if (textOf(event?.titulo ?? event?.nome) !== null)
    change.event = textOf(event?.titulo ?? event?.nome);
  if (typeof order.valor_total === 'number') change.total = order.valor_total;
  if (textOf(order.formapagamento?.nome) !== null)
    change.paymentMethod = textOf(order.formapagamento?.nome);
  if (textOf(order.pagamento?.tipo) !== null) change.paymentType = textOf(order.pagamento?.tipo);
  const codes = codesOf(order);
  if (codes.length > 0) change.codes = codes;
  return change;
}

/** The sale's event and lines, as the order request sends them: the same cart gives the same key. */
export function saleKeyOf(
  request: Pick<OrderRequest, 'evento' | 'cupom' | 'desconto' | 'ingressoList' | 'produtoList'>,
): string {
  const { evento, cupom, desconto, ingressoList, produtoList } = request;
  return JSON.stringify([
    evento.id,
    cupom ?? null,
    desconto ?? null,
    ingressoList ?? produtoList ?? [],
  ]);
}

export interface RegistrationSummary {
  key: string;
  request: OrderRequest;
  module: string | null;
  time: number;
  total: number;
  paymentMethod: string | null;
  paymentType: string | null;
  eventId: number | null;
  event: string | null;
  items: JournalItem[];
}

/**
 * The entry written before the order request leaves. A request of an anonymous sale names no
 * one; one that names the buyer is needed to send it again, and the host keeps the file to its
 * owner and drops the request once the order is known.
 */
export function registeringEntryOf(summary: RegistrationSummary): JournalEntry {
  return {
    key: summary.key,
    id: summary.key,
    status: 'registering',
    request: summary.request,
    saleKey: saleKeyOf(summary.request),
    items: summary.items,
    module: summary.module,
    time: summary.time,
    total: summary.total,
    paymentMethod: summary.paymentMethod,
    paymentType: summary.paymentType,
    eventId: summary.eventId,
    event: summary.event,
    printedAt: null,
    reprints: 0,
  };
}

/** A paid sale whose pages never (all) came out. */
export const isUnprinted = (entry: JournalEntry) => entry.status === 'paid' && !entry.printedAt;

/** A registration whose outcome the terminal does not know yet. */
export const isUnconfirmed = (entry: JournalEntry) =>
  entry.status === 'registering' && Boolean(entry.request) && Boolean(entry.key);

/**
 * A sale that still needs the operator or the service: paid but not (all) printed, its payment
 * pending, or its registration unconfirmed. The ledger answers these at login (`ledger_open`).
 */
export const awaitsAction = (entry: JournalEntry) =>
  isUnprinted(entry) || entry.status === 'pending' || isUnconfirmed(entry);

/** The day's totals of one payment method, as the ledger sums them. */
export interface MethodTotal {
  paymentMethod: string | null;
  sales: number;
  total: number;
}

/** One local calendar day of the ledger: its sales newest first, and its totals. */
export interface LedgerDay {
  entries: JournalEntry[];
  totals: MethodTotal[];
}

/** Whether the ledger can be written now, and whether it was found damaged and rebuilt. */
export interface LedgerStatus {
  writable: boolean;
  error: string | null;
  recovered: { at: number; rows: number; keptAs: string } | null;
}

/** The entry as the host takes it: members left undefined are not sent. */
export function hostEntryOf(change: JournalChange): Record<string, JsonValue> {
  return Object.fromEntries(
    Object.entries(change).filter(([, value]) => value !== undefined),
  ) as Record<string, JsonValue>;
}

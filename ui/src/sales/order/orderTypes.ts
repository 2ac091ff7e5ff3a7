import type { EventRecord } from '../../catalog/event/eventTypes';

/** `codigo` of an order whose payment is still pending at the service. */
export const ORDER_STATUS_WAITING = 'aguardando';
/** `codigo` of a cancelled order. */
export const ORDER_STATUS_CANCELLED = 'cancelado';

export interface OrderStatus {
  id: number;
  /** "aguardando", "cancelado" or the code of a registered order. */
  codigo: string;
  nome?: string;
  [member: string]: unknown;
}

/** The event as the service nests it in an order, a ticket or a voucher. */
export interface OrderEvent {
  id?: number;
  nome?: string;
  data?: string;
  hora?: string;
  tipo?: number | string;
  logo?: unknown;
  [member: string]: unknown;
}

export interface OrderResponsible {
  nome?: string | null;
  cnpj?: string | null;
  telefone?: string | null;
  [member: string]: unknown;
}

/** One ticket of an order, printed one page each. */
export interface OrderTicket {
  numero: number | string;
  codigo: string;
  evento: OrderEvent;
  setor?: { nome?: string; [member: string]: unknown } | null;
  lugar?: string | null;
  tipoingresso?: { nome?: string; tipo?: string; [member: string]: unknown } | null;
  valor?: number | string;
  responsavel?: OrderResponsible | null;
  reimpressao?: string;
  [member: string]: unknown;
}

/** One voucher of a product order, printed one page each. */
export interface OrderVoucher {
  numero: number | string;
  codigo: string;
  evento: OrderEvent;
  produto?: { nome?: string; [member: string]: unknown } | null;
  valor: number;
  responsavel?: OrderResponsible | null;
  reimpressao?: string;
  [member: string]: unknown;
}

/** A pending payment of the order: for "pix", the text of its QR code. */
export interface OrderPendingPayment {
  tipo?: string;
  qrcode?: string;
  titulo?: string;
  [member: string]: unknown;
}

/**
 * An order as the service returns it when created or fetched. Members the terminal does not
 * read are carried along untouched.
 */
export interface OrderRecord {
  id: number;
  numero: number | string;
  status: OrderStatus;
  formapagamento?: { nome?: string; [member: string]: unknown };
  valor_total?: number;
  pagamento?: OrderPendingPayment | null;
  cadastro?: { celular?: string | null; [member: string]: unknown } | null;
  ticketList?: OrderTicket[];
  voucherList?: OrderVoucher[];
  quantidade_ingresso?: number | string;
  quantidade_voucher?: number | string;
  pontovenda?: { id?: number | string; [member: string]: unknown } | null;
  /** On creation the terminal puts the full event of the sale here. */
  evento?: EventRecord | OrderEvent | null;
  [member: string]: unknown;
}

/** A payment taken outside the terminal and confirmed by the operator. */
export interface PaymentTransaction {
  gateway: 'external';
  status: 'paid';
  /** Reais, card fee included. */
  amount: number;
  parcelamento: number;
  method: { id: string | number; name: 'other' };
  /** ISO 8601 UTC with milliseconds ("2026-12-15T11:40:00.000Z"). */
  date: string;
}

export interface OrderRequestTicketType {
  id: number;
  quantidade: number;
}

/** One ticket line: members in this order; the place goes under the sector kind's name. */
export interface OrderRequestTicketLine {
  setor: number;
  tipoingressoList: OrderRequestTicketType[];
  sessao?: string;
  area?: number;
  mesa?: number;
  cadeira?: number;
}

export interface OrderRequestProductLine {
  id: number;
  quantidade: number;
}

/** Body of the order creation; member order is kept when serialised. */
export interface OrderRequest {
  /** A buyer typed offline carries its name and contacts, for the service to register. */
  cadastro: {
    id: number | null;
    cpf_cnpj: string;
    nome?: string;
    email?: string;
    celular?: string;
  };
  evento: { id: number };
  pagamento: PaymentTransaction;
  cupom?: string;
  desconto?: number;
  ingressoList?: OrderRequestTicketLine[];
  produtoList?: OrderRequestProductLine[];
}

export interface OrderCancelReason {
  id: number;
  description: string;
}

/** Why the terminal cancels an order: the buyer gave up. */
export const CANCEL_REASON: OrderCancelReason = { id: 3, description: 'Desistência' };

export function isOrderPending(order: Pick<OrderRecord, 'status'> | null | undefined): boolean {
  return order?.status?.codigo === ORDER_STATUS_WAITING;
}

export function isOrderCancelled(order: Pick<OrderRecord, 'status'> | null | undefined): boolean {
  return order?.status?.codigo === ORDER_STATUS_CANCELLED;
}

/** A registered (paid) order: its tickets or vouchers may be printed. */
export function isOrderRegistered(order: Pick<OrderRecord, 'status'> | null | undefined): boolean {
  return !!order && !isOrderPending(order) && !isOrderCancelled(order);
}

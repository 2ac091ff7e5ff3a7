import type { EventSession } from '../../catalog/event/eventTypes';
import type { Product } from '../../catalog/product/productTypes';
import type { Place, Sector, TicketType } from '../../catalog/ticket/ticketTypes';

export interface TicketCartEntry {
  type: TicketType;
  quantity: number;
}

/** Tickets of a whole sector, or of one area, table or chair of it. */
export interface TicketLine {
  /** Sector id, place id (place lines only) and event session hash (0 when none), "-" between. */
  hash: string;
  session?: EventSession | null;
  sector: Sector;
  place?: Place;
  tickets: TicketCartEntry[];
}

export interface ProductLine {
  product: Product;
  quantity: number;
}

export type CartItem = TicketLine | ProductLine;

export type CouponKind = 'porcentagem' | 'valor';

export interface CartCoupon {
  code: string | null;
  type: CouponKind | null;
  value: number;
}

export interface CartState {
  pid: string;
  /** Manual discount in reais; 0 means none. */
  discount: number;
  coupon: CartCoupon;
  items: CartItem[];
}

/** A coupon as the service returns it. */
export interface CouponRecord {
  codigo: string;
  /** "valor" for a fixed amount in reais; anything else is a percentage. */
  tipo: string;
  desconto: number | string;
  /** "ingresso" or "produto". */
  escopo: string;
  [member: string]: unknown;
}

/** The figures derived from the cart, under the names the sale record keeps them. */
export interface CartTotals {
  quantity_items: number;
  amount_items: number;
  amount_discount: number;
  /** Service fee from the operator's fee record; part of the total, never of the order. */
  amount_fee: number;
  amount_total: number;
}

export interface TicketCartUpdate {
  sector: Sector;
  place?: Place;
  tickets: TicketCartEntry[];
}

export interface TicketCartRemoval {
  sector: Sector;
  place?: Place;
  type?: TicketType;
}

export interface ProductCartUpdate {
  product: Product;
  quantity: number | string;
}

export function isTicketLine(item: CartItem): item is TicketLine {
  return 'tickets' in item;
}

export function isProductLine(item: CartItem): item is ProductLine {
  return 'product' in item;
}

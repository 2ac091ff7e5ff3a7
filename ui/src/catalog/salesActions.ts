import { createAction } from '@reduxjs/toolkit';
import type { Place, Sector, TicketType } from './ticket/ticketTypes';

// Operations of the cart and payment stores that the catalog panels and the home screen ask
// for, by their action types.

export interface TicketCartEntry {
  type: TicketType;
  quantity: number;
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

export const updateTicketCart = createAction<TicketCartUpdate>('cart/updateTicketCart');
export const removeTicketCart = createAction<TicketCartRemoval>('cart/removeTicketCart');
export const clearCart = createAction('cart/clearCart');
export const clearPayment = createAction('payment/clearPayment');
export const setPaymentRequestCustomer = createAction<boolean>('payment/setPaymentRequestCustomer');

interface TicketLineLike {
  hash?: unknown;
  tickets?: { type?: { id?: unknown }; quantity?: unknown }[];
}

/** Key of the cart's ticket line of a sector (and place) under the sector's event session. */
export function ticketLineKey(sector: Sector, place?: Place | null): string {
  const session = sector.session?.hash || 0;
  return place ? `${sector.id}-${place.id}-${session}` : `${sector.id}-${session}`;
}

export function findTicketLine(
  items: readonly unknown[],
  sector: Sector,
  place?: Place | null,
): TicketLineLike | undefined {
  const key = ticketLineKey(sector, place);
  return items.find((item): item is TicketLineLike => (item as TicketLineLike)?.hash === key);
}

/** Quantity of a ticket type in the sector's line, 0 when there is none. */
export function quantityInCart(
  items: readonly unknown[],
  sector: Sector,
  type: TicketType,
): number {
  const entry = findTicketLine(items, sector)?.tickets?.find((item) => item.type?.id === type.id);
  return Number(entry?.quantity ?? 0) || 0;
}

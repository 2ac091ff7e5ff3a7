import type { Product } from '../../catalog/product/productTypes';
import type { Place, Sector } from '../../catalog/ticket/ticketTypes';
import {
  isProductLine,
  isTicketLine,
  type CartItem,
  type ProductCartUpdate,
  type TicketCartRemoval,
  type TicketCartUpdate,
  type TicketLine,
} from './cartTypes';

// Each operation computes the new list of lines from the list it is given; the store replaces
// its whole list with the result.

/** Key of the ticket line of a sector (and place) under the sector's event session, 0 for none. */
export function ticketLineKey(sector: Sector, place?: Place | null): string {
  const session = sector.session?.hash || 0;
  return place ? `${sector.id}-${place.id}-${session}` : `${sector.id}-${session}`;
}

function asCount(quantity: unknown): number {
  return parseInt(String(quantity), 10);
}

function isPositiveCount(quantity: unknown): boolean {
  return asCount(quantity) > 0;
}

export function findTicketLine(
  items: readonly CartItem[],
  sector: Sector,
  place?: Place | null,
): TicketLine | undefined {
  const key = ticketLineKey(sector, place);
  return items.find((item): item is TicketLine => isTicketLine(item) && item.hash === key);
}

/** Quantity of a ticket type in the sector's line, 0 when there is none. */
export function quantityInCart(
  items: readonly CartItem[],
  sector: Sector,
  type: { id: number },
): number {
  const entry = findTicketLine(items, sector)?.tickets.find((item) => item.type?.id === type.id);
  return Number(entry?.quantity ?? 0) || 0;
}

/** A place line is replaced whole; a sector line keeps the entries of the types not given. */
export function withTicketUpdate(
  items: readonly CartItem[],
  { sector, place, tickets }: TicketCartUpdate,
): CartItem[] {
  const hash = ticketLineKey(sector, place);
  const others = items.filter((item) => !(isTicketLine(item) && item.hash === hash));
  if (place) {
    return [...others, { hash, session: sector.session, sector, place, tickets }];
  }
  const updatedTypes = new Set(tickets.map((entry) => entry.type.id));
  const kept = (findTicketLine(items, sector)?.tickets ?? []).filter(
    (entry) => !updatedTypes.has(entry.type.id),
  );
  const entries = [...kept, ...tickets.filter((entry) => isPositiveCount(entry.quantity))];
  if (entries.length === 0) return others;
  return [...others, { hash, session: sector.session, sector, tickets: entries }];
}

export function withTicketRemoval(
  items: readonly CartItem[],
  { sector, place, type }: TicketCartRemoval,
): CartItem[] {
  const hash = ticketLineKey(sector, place);
  const line = findTicketLine(items, sector, place);
  const others = items.filter((item) => !(isTicketLine(item) && item.hash === hash));
  if (place || !line || !type) return others;
  const entries = line.tickets.filter((entry) => entry.type.id !== type.id);
  return entries.length > 0 ? [...others, { ...line, tickets: entries }] : others;
}

export function withProductUpdate(
  items: readonly CartItem[],
  { product, quantity }: ProductCartUpdate,
): CartItem[] {
  const count = asCount(quantity);
  const exists = items.some((item) => isProductLine(item) && item.product.id === product.id);
  if (!(count > 0)) {
    return items.filter((item) => !(isProductLine(item) && item.product.id === product.id));
  }
  if (!exists) return [...items, { product, quantity: count }];
  return items.map((item) =>
    isProductLine(item) && item.product.id === product.id ? { ...item, quantity: count } : item,
  );
}

/** One more unit; the stock bound belongs to the product screen's stepper, not here. */
export function withProductIncrement(items: readonly CartItem[], product: Product): CartItem[] {
  const exists = items.some((item) => isProductLine(item) && item.product.id === product.id);
  if (!exists) return [...items, { product, quantity: 1 }];
  return items.map((item) =>
    isProductLine(item) && item.product.id === product.id
      ? { ...item, quantity: Number(item.quantity) + 1 }
      : item,
  );
}

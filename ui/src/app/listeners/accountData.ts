import { createAction } from '@reduxjs/toolkit';
import type { EventRecord } from '../../catalog/event/eventTypes';
import type { Sector } from '../../catalog/ticket/ticketTypes';
import { Cache } from '../../core/storage/Cache';
import {
  productListKey,
  sectorAvailabilityKey,
  sectorListKey,
  STORAGE_KEY_APP_MODE_SESSION,
  STORAGE_KEY_EVENT_SESSION,
  STORAGE_KEY_EVENTS,
} from '../../core/storage/storageKeys';

/**
 * Empties the stores that hold what one account may see (events, sectors, products, the
 * customer, orders, the cash register): the root reducer answers it.
 */
export const accountDataCleared = createAction('auth/accountDataCleared');

/** The stores that the root reducer puts back to their first state on `accountDataCleared`. */
export const ACCOUNT_STORES = [
  'event',
  'product',
  'ticket',
  'customer',
  'order',
  'cashier',
  'offline',
] as const;

function asList<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

/**
 * Every cache entry that one account's catalogue left: the event list, the remembered event
 * and sale module, and per event its sectors, products and sector availabilities.
 */
export async function accountCacheKeys(
  events: readonly EventRecord[],
  sectors: readonly Sector[],
): Promise<string[]> {
  const cachedEvents = asList<EventRecord>(await Cache.get(STORAGE_KEY_EVENTS));
  const byId = new Map<string, EventRecord>();
  for (const event of [...events, ...cachedEvents]) {
    if (event && event.id !== undefined && event.id !== null) byId.set(String(event.id), event);
  }
  const keys = [STORAGE_KEY_EVENTS, STORAGE_KEY_EVENT_SESSION, STORAGE_KEY_APP_MODE_SESSION];
  for (const [id, event] of byId) {
    keys.push(sectorListKey(id), productListKey(id));
    const cachedSectors = asList<Sector>(await Cache.get(sectorListKey(id)));
    const sessions = [0, ...asList<{ hash?: string }>(event.sessaoList).map((s) => s?.hash)];
    for (const sector of [...sectors, ...cachedSectors]) {
      if (sector?.id === undefined || sector.id === null) continue;
      for (const session of sessions) keys.push(sectorAvailabilityKey(id, session, sector.id));
    }
  }
  return [...new Set(keys)];
}

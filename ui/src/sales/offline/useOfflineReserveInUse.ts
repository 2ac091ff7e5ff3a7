import { useEffect, useState } from 'react';
import { useAppSelector } from '../../app/hooks';
import { selectActiveEvent } from '../../catalog/event/eventSlice';
import type { Product } from '../../catalog/product/productTypes';
import type { Sector } from '../../catalog/ticket/ticketTypes';
import { useConnectionState } from '../../core/api/connectionRetries';
import { selectOfflineReserve } from './offlineSlice';
import type { OfflineReserve } from './offlineTypes';
import { isReserveUsable, productItemKey, reserveBalances, ticketItemKey } from './reserveRules';

/** How often a reserve's end is looked at while one is in use: it stops selling at its time. */
const EXPIRY_CHECK_MS = 15_000;

/**
 * The reserve the sale screens sell from now: the service is out of reach and a usable reserve
 * of the chosen event is in hand. Null while the terminal sells online.
 */
export function useOfflineReserveInUse(): OfflineReserve | null {
  const connection = useConnectionState();
  const reserve = useAppSelector(selectOfflineReserve);
  const event = useAppSelector(selectActiveEvent);
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (!connection.down || !reserve) return;
    setNow(Date.now());
    const timer = setInterval(() => setNow(Date.now()), EXPIRY_CHECK_MS);
    return () => clearInterval(timer);
  }, [connection.down, reserve]);
  if (!connection.down || reserve?.eventId !== event?.id || !isReserveUsable(reserve, now))
    return null;
  return reserve;
}

/** The products as the reserve lets them sell: up to what is left, none of what it lacks. */
export function productsWithinReserve(products: Product[], reserve: OfflineReserve): Product[] {
  const left = new Map(reserveBalances(reserve).map((b) => [b.itemKey, b.left]));
  return products.map((p) => ({ ...p, estoque: left.get(productItemKey(p.id)) ?? 0 }));
}

/** What the reserve has left of one ticket type of the sector (under its session): 0 if none. */
export function leftInReserve(reserve: OfflineReserve, sector: Sector, typeId: number): number {
  const key = ticketItemKey(sector.id, sector.session?.hash ?? null, typeId);
  return reserveBalances(reserve).find((b) => b.itemKey === key)?.left ?? 0;
}

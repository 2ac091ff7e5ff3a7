import { useEffect, useState } from 'react';
import { useAppSelector } from '../../app/hooks';
import { selectAppMode } from '../../app/appSlice';
import { selectActiveEvent, selectActiveEventSession } from '../../catalog/event/eventSlice';
import { selectProducts } from '../../catalog/product/productSlice';
import { TicketService } from '../../catalog/ticket/TicketService';
import { selectSectorList } from '../../catalog/ticket/ticketSlice';
import { isPlaceSector } from '../../catalog/ticket/ticketTypes';
import { getErrorText } from '../../core/api/errorText';
import type { ReservableItem } from './offlineTypes';
import { productItemKey, ticketItemKey } from './reserveRules';

export interface ReservableItems {
  items: ReservableItem[];
  loading: boolean;
  error: string | null;
}

/**
 * What the sale module sells that a reserve can hold: every product, or every ticket type of the
 * sectors sold without places (a place is chosen from what the service says is free).
 */
export function useReservableItems(): ReservableItems {
  const module = useAppSelector(selectAppMode);
  const event = useAppSelector(selectActiveEvent);
  const session = useAppSelector(selectActiveEventSession);
  const products = useAppSelector(selectProducts);
  const sectors = useAppSelector(selectSectorList);
  const [tickets, setTickets] = useState<ReservableItems>({
    items: [],
    loading: true,
    error: null,
  });
  const isProducts = module?.route === 'products';
  const sessionHash = session?.hash ?? null;

  useEffect(() => {
    if (isProducts || !event) return;
    let current = true;
    const plain = (sectors ?? []).filter((s) => !isPlaceSector(s) && !s.tem_mapa);
    Promise.all(
      plain.map(async (sector) => {
        const availability = await TicketService.getTicketList(event.id, sector.id, sessionHash);
        return (availability.tipoingressoList ?? []).map((type): ReservableItem => ({
          itemKey: ticketItemKey(sector.id, sessionHash, type.id),
          name: `${sector.nome} - ${type.nome}`,
          value: type.valor,
          sectorId: sector.id,
          session: sessionHash,
          typeId: type.id,
        }));
      }),
    ).then(
      (lists) => current && setTickets({ items: lists.flat(), loading: false, error: null }),
      (failure: unknown) =>
        current && setTickets({ items: [], loading: false, error: getErrorText(failure) }),
    );
    return () => {
      current = false;
    };
  }, [isProducts, event, sectors, sessionHash]);

  if (isProducts)
    return {
      items: (products ?? []).map((p) => ({
        itemKey: productItemKey(p.id),
        name: p.nome,
        value: p.valor,
        productId: p.id,
      })),
      loading: false,
      error: null,
    };
  return tickets;
}

import { useAppSelector } from '../../app/hooks';
import { EventSessionPicker } from '../../catalog/event/EventSessionPicker';
import { selectActiveEvent, selectActiveEventSession } from '../../catalog/event/eventSlice';
import { PlaceList } from '../../catalog/ticket/PlaceList';
import { SectorList } from '../../catalog/ticket/SectorList';
import { TicketTypeList } from '../../catalog/ticket/TicketTypeList';
import { selectActiveSector } from '../../catalog/ticket/ticketSlice';
import { isPlaceSector } from '../../catalog/ticket/ticketTypes';

/** Which catalog panel picks the next tickets: session, sector, places or ticket types. */
export function TicketChooser() {
  const event = useAppSelector(selectActiveEvent);
  const session = useAppSelector(selectActiveEventSession);
  const sector = useAppSelector(selectActiveSector);
  if (!event) return null;
  if (event.tem_sessao === 1 && !session) return <EventSessionPicker />;
  // A "simples" event's one sector is chosen by itself; the list waits for it.
  if (event.tipo === 'simples') return <TicketTypeList />;
  if (sector && isPlaceSector(sector)) return <PlaceList />;
  if (sector) return <TicketTypeList />;
  return <SectorList />;
}

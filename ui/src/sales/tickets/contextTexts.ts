import type { EventRecord, EventSession } from '../../catalog/event/eventTypes';

/** "12/07 - SEXTA - 20h30" under a session, else "12/07/2024 às 20:00". */
export function eventDateLine(event: EventRecord, session: EventSession | null): string {
  if (session) {
    const day = (session.dia ?? '').split('-')[0].toUpperCase();
    return `${(session.data ?? '').slice(0, 5)} - ${day} - ${(session.hora_inicio ?? '').replace(':', 'h')}`;
  }
  return `${event.data} às ${event.hora}`;
}

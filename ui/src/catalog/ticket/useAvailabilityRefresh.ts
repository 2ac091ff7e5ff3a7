import { useEffect } from 'react';
import { useAppDispatch } from '../../app/hooks';
import { INTERVAL_REFRESH_TICKETS } from '../../core/constants';
import { refreshTicketsBySector } from './ticketSlice';

/** Refreshes the active sector's availability every five minutes while a panel shows it. */
export function useAvailabilityRefresh(): void {
  const dispatch = useAppDispatch();
  useEffect(() => {
    const timer = setInterval(
      () => void dispatch(refreshTicketsBySector()),
      INTERVAL_REFRESH_TICKETS,
    );
    return () => clearInterval(timer);
  }, [dispatch]);
}

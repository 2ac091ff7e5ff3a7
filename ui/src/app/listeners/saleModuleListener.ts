import { isAnyOf, type UnsubscribeListener } from '@reduxjs/toolkit';
import { clearCustomer } from '../../catalog/customer/customerSlice';
import { setEventSessionActive } from '../../catalog/event/eventSlice';
import { clearProducts, loadProducts } from '../../catalog/product/productSlice';
import { clearCart } from '../../catalog/salesActions';
import {
  clearTickets,
  loadTicketSectors,
  setTicketSectorActive,
} from '../../catalog/ticket/ticketSlice';
import { logError } from '../../core/log';
import { setAppModeActive, unsetAppModeActive } from '../appSlice';
import type { AppStartListening } from '../listenerMiddleware';

/** A "simples" event with sessions and one sector gets that sector once a session is chosen. */
function startSessionSectorListener(startListening: AppStartListening): UnsubscribeListener {
  return startListening({
    actionCreator: setEventSessionActive.fulfilled,
    effect: (_action, api) => {
      const event = api.getState().event.activeEvent;
      const sectors = api.getState().ticket.sectors.data;
      if (event?.tem_sessao === 1 && event.tipo === 'simples' && sectors?.length === 1) {
        void api.dispatch(setTicketSectorActive(sectors[0]));
      }
    },
  });
}

/** Loads the catalogue of the active sale module and clears the sale when the module is left. */
export function registerSaleModuleListener(startListening: AppStartListening): void {
  // One per state container: the session-sector rule runs only while tickets are sold.
  let detachSessionSector: UnsubscribeListener | null = null;
  const detach = () => {
    detachSessionSector?.();
    detachSessionSector = null;
  };

  startListening({
    matcher: isAnyOf(setAppModeActive.fulfilled, unsetAppModeActive.fulfilled),
    effect: (action, api) => {
      try {
        const module = setAppModeActive.fulfilled.match(action) ? action.payload : null;
        if (module?.id === 'ticket') {
          void api.dispatch(loadTicketSectors());
          detach();
          detachSessionSector = startSessionSectorListener(startListening);
        } else if (module?.id === 'product') {
          detach();
          void api.dispatch(loadProducts());
        } else {
          api.dispatch(clearTickets());
          api.dispatch(clearProducts());
          api.dispatch(clearCart());
          api.dispatch(clearCustomer());
          detach();
        }
      } catch (failure) {
        logError('metaListenerMiddleware.setAppModeActive.error: ', failure);
      }
    },
  });
}

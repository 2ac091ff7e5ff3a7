import { loadEvents, setEventActive } from '../../catalog/event/eventSlice';
import type { AppStartListening } from '../listenerMiddleware';

/** The only event of kind "unico" is chosen without the operator. */
export function registerSingleEventListener(startListening: AppStartListening): void {
  startListening({
    actionCreator: loadEvents.fulfilled,
    effect: (action, api) => {
      const events = action.payload;
      const only = events.length === 1 ? events[0] : null;
      if (only?.tipo === 'unico' && api.getState().event.activeEvent?.id !== only.id) {
        void api.dispatch(setEventActive(only));
      }
    },
  });
}

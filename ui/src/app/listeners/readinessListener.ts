import { loadCashier } from '../../cashier/cashierSlice';
import { initializeAuth } from '../../core/auth/authSlice';
import { setAppAuthReady, setAppCashierReady } from '../appSlice';
import type { AppStartListening } from '../listenerMiddleware';
import { markStartup } from '../root/startupTimeline';

/** Marks the app ready once the session is settled and, for a logged operator, the register read. */
export function registerReadinessListener(startListening: AppStartListening): void {
  startListening({
    actionCreator: initializeAuth.fulfilled,
    effect: async (_action, api) => {
      const status = api.getState().auth.status;
      if (status !== 'ready' && status !== 'logged') return;
      markStartup('session');
      api.dispatch(setAppAuthReady(true));
      // A failed register load must not hold the start: the opening screen shows its error.
      if (status === 'logged') await api.dispatch(loadCashier());
      api.dispatch(setAppCashierReady(true));
    },
  });
}

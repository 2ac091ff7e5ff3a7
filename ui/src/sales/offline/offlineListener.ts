import type { AppStartListening } from '../../app/listenerMiddleware';
import { setJournalAccount } from '../journal/journalSlice';
import { loadOfflineReserve, sendOfflineSales } from './offlineSlice';

/** How often the queued offline sales are offered to the service while any is left. */
export const SEND_PERIOD_MS = 5000;

/**
 * Once the account is known: its reserve is read from the ledger, and its offline sales go to
 * the service as soon as it answers, without the operator. A change of account ends the loop.
 */
export function registerOfflineListener(startListening: AppStartListening): void {
  startListening({
    actionCreator: setJournalAccount,
    effect: async (action, api) => {
      api.cancelActiveListeners();
      if (!action.payload) return;
      await api.dispatch(loadOfflineReserve());
      await api.dispatch(sendOfflineSales());
      for (;;) {
        await api.delay(SEND_PERIOD_MS);
        if (api.getState().offline.toSend > 0) await api.dispatch(sendOfflineSales());
      }
    },
  });
}

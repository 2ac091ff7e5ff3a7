import type { AppStartListening } from '../../app/listenerMiddleware';
import { setJournalAccount } from '../journal/journalSlice';
import { OfflineService } from './OfflineService';
import { loadOfflineReserve, sendOfflineSales } from './offlineSlice';
import { isReserveUsable } from './reserveRules';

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
        const { toSend, reserve } = api.getState().offline;
        if (toSend > 0) await api.dispatch(sendOfflineSales());
        // With a reserve in hand the service is asked now and then, so a cut network is known
        // before a sale is attempted online, and its return before the next sale.
        else if (reserve && isReserveUsable(reserve, Date.now()))
          await api.pause(OfflineService.probe(reserve.id).catch(() => {}));
      }
    },
  });
}

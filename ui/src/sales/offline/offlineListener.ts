import type { AppStartListening } from '../../app/listenerMiddleware';
import { setJournalAccount } from '../journal/journalSlice';
import { loadOfflineReserve } from './offlineSlice';

/** The account's reserve is read from the ledger as soon as the account is known. */
export function registerOfflineListener(startListening: AppStartListening): void {
  startListening({
    actionCreator: setJournalAccount,
    effect: async (action, api) => {
      if (action.payload) await api.dispatch(loadOfflineReserve());
    },
  });
}

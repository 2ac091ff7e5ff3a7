import { createSelector, isAnyOf } from '@reduxjs/toolkit';
import type { AppStartListening } from '../../app/listenerMiddleware';
import type { RootState } from '../../app/store';
import { initializeAuth, logIn, logOut } from '../../core/auth/authSlice';
import { logError } from '../../core/log';
import { SettingsStore } from '../../core/storage/SettingsStore';
import { STORAGE_KEY_USERNAME_LOGIN } from '../../core/storage/storageKeys';
import { printJob } from '../../printer/printerSlice';
import { cancelOrder, refreshOrder, setPaymentReversalStart } from '../payment/paymentSlice';
import {
  checkJournal,
  loadJournal,
  readJournalEntry,
  recordJournalEntry,
  resolveJournalSales,
  setJournalAccount,
} from './journalSlice';
import { isUnconfirmed, journalStatusOf } from './journalTypes';

/** How often unconfirmed registrations are sent again while the service does not answer. */
export const RESOLVE_PERIOD_MS = 20_000;
/** How often a journal that could not be written is tried again. */
export const JOURNAL_CHECK_PERIOD_MS = 5_000;

// Asked at every action: the day's entries are looked through only when they change.
const hasUnconfirmed = createSelector(
  [(state: RootState) => state.journal.account, (state: RootState) => state.journal.entries],
  (account, entries) => account !== null && entries.some(isUnconfirmed),
);

/**
 * Keeps the journal of this terminal's sales in step with the sale flow: the account in use,
 * the resolution of registrations whose outcome is unknown (at start-up, after a login, after
 * giving up, and every RESOLVE_PERIOD_MS until the service answers), status changes, the
 * entries the host updates while it prints, and a journal that cannot be written.
 */
export function registerJournalListener(startListening: AppStartListening): void {
  // The journal follows the login: a new session loads its own, a logout shows none.
  startListening({
    matcher: isAnyOf(logIn.pending, logOut.pending),
    effect: (_action, api) => {
      api.dispatch(setJournalAccount(null));
    },
  });
  startListening({
    matcher: isAnyOf(logIn.fulfilled, initializeAuth.fulfilled),
    effect: async (
      action: ReturnType<typeof logIn.fulfilled | typeof initializeAuth.fulfilled>,
      api,
    ) => {
      if (!action.payload) return;
      try {
        const account = logIn.fulfilled.match(action)
          ? action.meta.arg.username
          : await SettingsStore.get<string>(STORAGE_KEY_USERNAME_LOGIN);
        if (typeof account !== 'string' || account === '') return;
        api.dispatch(setJournalAccount(account));
        await api.dispatch(loadJournal(account));
        // An order whose answer a kill or a lost connection swallowed, a transfer paid while
        // the terminal was off: the service tells, and the home notice follows.
        await api.dispatch(resolveJournalSales({ pending: true }));
      } catch (failure) {
        logError('journalListener.error: ', failure);
      }
    },
  });

  // While any registration is unconfirmed, it is sent again until the service answers.
  startListening({
    predicate: (_action, state, previous) => hasUnconfirmed(state) && !hasUnconfirmed(previous),
    effect: async (_action, api) => {
      while (hasUnconfirmed(api.getState())) {
        await api.delay(RESOLVE_PERIOD_MS);
        await api.dispatch(resolveJournalSales({}));
      }
    },
  });

  // Giving up after an unknown outcome keeps the attempt: it is resolved at once and later.
  // After a refusal the customer took the money back: the attempt is closed as refused.
  startListening({
    actionCreator: setPaymentReversalStart,
    effect: (_action, api) => {
      const { idempotencyKey, error, status } = api.getOriginalState().payment;
      if (status !== 'waitingReversal' || !idempotencyKey) return;
      const unknown = typeof error === 'object' && error?.outcomeUnknown === true;
      if (unknown) {
        void api.dispatch(resolveJournalSales({ id: idempotencyKey }));
        return;
      }
      const refusal = typeof error === 'string' ? error : (error?.message ?? null);
      const entry = api.getState().journal.entries.find((e) => e.idempotencyKey === idempotencyKey);
      if (entry?.status === 'registering')
        void api.dispatch(
          recordJournalEntry({ id: entry.id, status: 'refused', refusal, request: null }),
        );
    },
  });

  startListening({
    actionCreator: refreshOrder.fulfilled,
    effect: (action, api) => {
      const order = action.payload;
      if (!order?.id) return;
      void api.dispatch(recordJournalEntry({ id: order.id, status: journalStatusOf(order) }));
    },
  });
  startListening({
    actionCreator: cancelOrder.fulfilled,
    effect: (action, api) => {
      void api.dispatch(recordJournalEntry({ id: action.payload, status: 'cancelled' }));
    },
  });

  // The host wrote the print's progress and outcome in the entry: read that entry back, and make
  // sure those writes reached the disk.
  startListening({
    matcher: isAnyOf(printJob.fulfilled, printJob.rejected),
    effect: async (
      action: ReturnType<typeof printJob.fulfilled | typeof printJob.rejected>,
      api,
    ) => {
      const reference = action.meta.arg.extras?.journal;
      const { account } = api.getState().journal;
      if (!reference || reference.account !== account) return;
      await api.dispatch(readJournalEntry(reference.id));
      await api.dispatch(checkJournal());
    },
  });

  // A journal that cannot be written is tried again until it can; the banner stays till then.
  startListening({
    predicate: (_action, state, previous) =>
      state.journal.writeError !== null && previous.journal.writeError === null,
    effect: async (_action, api) => {
      while (api.getState().journal.writeError !== null && api.getState().journal.account) {
        await api.delay(JOURNAL_CHECK_PERIOD_MS);
        await api.dispatch(checkJournal());
      }
    },
  });
}

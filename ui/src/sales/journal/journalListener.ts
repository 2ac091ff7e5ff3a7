import { createSelector, isAnyOf } from '@reduxjs/toolkit';
import type { AppStartListening } from '../../app/listenerMiddleware';
import type { RootState } from '../../app/store';
import { initializeAuth, logIn, logOut } from '../../core/auth/authSlice';
import { logError } from '../../core/log';
import { SettingsStore } from '../../core/storage/SettingsStore';
import { STORAGE_KEY_USERNAME_LOGIN } from '../../core/storage/storageKeys';
import { cancelOrder, refreshOrder, setPaymentReversalStart } from '../payment/paymentSlice';
import {
  checkJournal,
  loadJournal,
  recordJournalEntry,
  resolveJournalSales,
  setJournalAccount,
} from './journalSlice';
import { isUnconfirmed, journalStatusOf } from './journalTypes';

/** How often unconfirmed registrations are sent again while the service does not answer. */
export const RESOLVE_PERIOD_MS = 20_000;
/** How often a ledger that could not be written is tried again. */
export const JOURNAL_CHECK_PERIOD_MS = 5_000;

// Asked at every action: the day's entries are looked through only when they change.
const hasUnconfirmed = createSelector(
  [(state: RootState) => state.journal.account, (state: RootState) => state.journal.entries],
  (account, entries) => account !== null && entries.some(isUnconfirmed),
);

/** The key of the ledger row of an order of this window: the open sale of that id, or the checkout's. */
function saleKeyOf(state: RootState, id: number | string): string | null {
  const open = state.journal.entries.find((entry) => entry.id === id);
  return open?.key ?? state.payment.idempotencyKey ?? null;
}

/**
 * Keeps the ledger of this terminal's sales in step with the sale flow: the account in use and
 * its open sales, the resolution of registrations whose outcome is unknown (at start-up, after a
 * login, after giving up, and every RESOLVE_PERIOD_MS until the service answers), status
 * changes, and a ledger that cannot be written or was found damaged.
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
        // Only what needs the operator is read: the day's sales wait for their page.
        await api.dispatch(loadJournal(account));
        await api.dispatch(checkJournal({ atLogin: true }));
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
        void api.dispatch(resolveJournalSales({ key: idempotencyKey }));
        return;
      }
      const refusal = typeof error === 'string' ? error : (error?.message ?? null);
      const entry = api.getState().journal.entries.find((e) => e.key === idempotencyKey);
      if (entry?.status === 'registering')
        void api.dispatch(
          recordJournalEntry({ key: entry.key, status: 'refused', refusal, request: null }),
        );
    },
  });

  startListening({
    actionCreator: refreshOrder.fulfilled,
    effect: (action, api) => {
      const order = action.payload;
      const key = order?.id ? saleKeyOf(api.getOriginalState(), order.id) : null;
      if (key) void api.dispatch(recordJournalEntry({ key, status: journalStatusOf(order) }));
    },
  });
  startListening({
    actionCreator: cancelOrder.fulfilled,
    effect: (action, api) => {
      const key = saleKeyOf(api.getOriginalState(), action.payload);
      if (key) void api.dispatch(recordJournalEntry({ key, status: 'cancelled' }));
    },
  });

  // A ledger that cannot be written is tried again until it can; the banner stays till then.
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

import { isAnyOf } from '@reduxjs/toolkit';
import type { AppStartListening } from '../../app/listenerMiddleware';
import { initializeAuth, logIn, logOut } from '../../core/auth/authSlice';
import { logError } from '../../core/log';
import { SettingsStore } from '../../core/storage/SettingsStore';
import { STORAGE_KEY_USERNAME_LOGIN } from '../../core/storage/storageKeys';
import { printJob } from '../../printer/printerSlice';
import { cancelOrder, refreshOrder, registerOrder } from '../payment/paymentSlice';
import {
  countJournalReprint,
  loadJournal,
  recordJournalEntry,
  setJournalAccount,
} from './journalSlice';
import { journalEntryOf, journalStatusOf } from './journalTypes';

/** The order a ticket or voucher job prints, and whether it is a reprint. */
function printedOrderOf(payload: unknown): { id: number | string; reprint: boolean } | null {
  if (payload === null || typeof payload !== 'object') return null;
  const order = payload as { id?: unknown; ticketList?: unknown; voucherList?: unknown };
  if (typeof order.id !== 'number' && typeof order.id !== 'string') return null;
  const items = [order.ticketList, order.voucherList].flatMap((list) =>
    Array.isArray(list) ? (list as { reimpressao?: unknown }[]) : [],
  );
  return { id: order.id, reprint: items.some((item) => item?.reimpressao === 'sim') };
}

/**
 * Keeps the journal of this terminal's sales in step with the sale flow, without the checkout
 * knowing of it: the account in use, each registered order (written before its print starts:
 * the host takes commands in order), status changes, and each finished print or reprint.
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
      } catch (failure) {
        logError('journalListener.error: ', failure);
      }
    },
  });

  // Written at once, in the same turn as the registration: before the result view prints.
  startListening({
    actionCreator: registerOrder.fulfilled,
    effect: (action, api) => {
      const module = api.getState().app.appMode?.id;
      void api.dispatch(recordJournalEntry(journalEntryOf(action.payload, module, Date.now())));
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

  startListening({
    actionCreator: printJob.fulfilled,
    effect: (action, api) => {
      const printed = printedOrderOf(action.payload.job.payload);
      if (!printed) return;
      const entry = api.getState().journal.entries.find((e) => e.id === printed.id);
      if (!entry) return;
      if (printed.reprint) void api.dispatch(countJournalReprint(printed.id));
      else if (!entry.printedAt)
        void api.dispatch(recordJournalEntry({ id: printed.id, printedAt: Date.now() }));
    },
  });
}

import { isAnyOf } from '@reduxjs/toolkit';
import { clearCart, clearPayment } from '../../catalog/salesActions';
import { logIn, logOut } from '../../core/auth/authSlice';
import { logError } from '../../core/log';
import { Cache } from '../../core/storage/Cache';
import { SettingsStore } from '../../core/storage/SettingsStore';
import { unsetAppModeActive } from '../appSlice';
import type { AppStartListening } from '../listenerMiddleware';
import { accountCacheKeys, accountDataCleared } from './accountData';

/**
 * Nothing of one account reaches the next operator: a logout, and the start of a login (the
 * previous session may have been dropped at start-up without a logout), empty the account's
 * stores, the sale under way and the cached catalogue with the remembered event and module.
 */
export function registerAccountListener(startListening: AppStartListening): void {
  startListening({
    matcher: isAnyOf(logOut.pending, logIn.pending),
    effect: async (_action, api) => {
      try {
        const { event, ticket } = api.getState();
        const known = [...event.events, ...(event.activeEvent ? [event.activeEvent] : [])];
        api.dispatch(accountDataCleared());
        api.dispatch(clearCart());
        api.dispatch(clearPayment());
        if (api.getState().app.appMode) await api.dispatch(unsetAppModeActive());
        const keys = await accountCacheKeys(known, ticket.sectors.data ?? []);
        await SettingsStore.removeMany(keys.map((key) => Cache._getKey(key)));
      } catch (failure) {
        logError('accountListener.error: ', failure);
      }
    },
  });
}

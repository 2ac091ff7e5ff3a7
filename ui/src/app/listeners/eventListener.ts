import { isAnyOf } from '@reduxjs/toolkit';
import { setEventActive, unsetEventActive } from '../../catalog/event/eventSlice';
import { Cache } from '../../core/storage/Cache';
import { STORAGE_KEY_APP_MODE_SESSION } from '../../core/storage/storageKeys';
import { checkUpdate, setAppModeActive, unsetAppModeActive } from '../appSlice';
import { selectAvailableSaleModules } from '../home/saleModules';
import type { AppStartListening } from '../listenerMiddleware';

/** Chooses the sale module of a newly active event: the only one, else the remembered one. */
export function registerEventListener(startListening: AppStartListening): void {
  startListening({
    matcher: isAnyOf(setEventActive.fulfilled, unsetEventActive.fulfilled),
    effect: async (action, api) => {
      if (setEventActive.fulfilled.match(action)) {
        void api.dispatch(checkUpdate());
        const modules = selectAvailableSaleModules(api.getState());
        if (modules.length === 1) {
          void api.dispatch(setAppModeActive(modules[0]));
          return;
        }
        const rememberedId = await Cache.get(STORAGE_KEY_APP_MODE_SESSION);
        const remembered = modules.find((module) => module.id === rememberedId);
        if (remembered) {
          void api.dispatch(setAppModeActive(remembered));
          return;
        }
      }
      void api.dispatch(unsetAppModeActive());
    },
  });
}

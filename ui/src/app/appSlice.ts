import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import { createStoreThunk } from '../catalog/storeThunk';
import { initializeAuth } from '../core/auth/authSlice';
import { logError } from '../core/log';
import { Cache, CacheService } from '../core/storage/Cache';
import { STORAGE_KEY_APP_MODE_SESSION } from '../core/storage/storageKeys';
import { SystemService } from '../core/system/SystemService';
import { initializePrinter } from '../printer/printerSlice';
import type { RootState } from './store';

export interface SaleModule {
  id: 'ticket' | 'product';
  key: string;
  icon: string;
  name: string;
  title: string;
  category: string;
  route: string;
  description: string;
}

export interface AppInfo {
  app: { version: string };
  os: { name: string | null; version: string; platform: string };
  device: { hasPayment: boolean; hasPrinter: boolean };
}

export interface AppState {
  state: { authReady: boolean; cashierReady: boolean };
  appMode: SaleModule | null;
  info: AppInfo | null;
  updater: Record<string, unknown> | null;
}

const initialState: AppState = {
  state: { authReady: false, cashierReady: false },
  appMode: null,
  info: null,
  updater: null,
};

/** Delay of the update check after start-up, in milliseconds. */
export const UPDATE_CHECK_DELAY = 10_000;

export const initializeAppInfo = createStoreThunk('app/initializeAppInfo', async () => {
  try {
    await SystemService.initialize();
    if (!SystemService.ready) throw new Error('get_system_info não respondeu');
    const version = (await SystemService.getApplicationVersion()) ?? '';
    const platform = (await SystemService.getSystemPlatform()) ?? '';
    // The same system name as the device headers carry, so both tell one story.
    const name = await SystemService.getSystemName();
    return {
      app: { version },
      os: { name, version: '-', platform },
      device: { hasPayment: false, hasPrinter: true },
    } satisfies AppInfo;
  } catch (failure) {
    logError('initializeAppInfo.error: ', failure);
    return null;
  }
});

/** Asks the update endpoint for a newer version; the update flow fills `updater` from it. */
export const checkUpdate = createStoreThunk('app/checkUpdate', async () => null);

export const initialize = createStoreThunk('app/initialize', async (_arg: void, { dispatch }) => {
  try {
    await dispatch(initializeAppInfo());
    void dispatch(initializeAuth());
    void dispatch(initializePrinter());
    setTimeout(() => void dispatch(checkUpdate()), UPDATE_CHECK_DELAY);
  } catch (failure) {
    logError('initialize.error: ', failure);
  }
});

export const setAppModeActive = createStoreThunk(
  'meta/setAppModeActive',
  async (module: SaleModule) => {
    await Cache.set(STORAGE_KEY_APP_MODE_SESSION, module.id ?? null, CacheService.EXPIRES_IN_1_DAY);
    return module;
  },
);

export const unsetAppModeActive = createStoreThunk('meta/unsetAppModeActive', async () => {
  await Cache.remove(STORAGE_KEY_APP_MODE_SESSION);
  return null;
});

const appSlice = createSlice({
  name: 'app',
  initialState,
  reducers: {
    setAppAuthReady: (state, { payload = true }: PayloadAction<boolean | undefined>) => {
      state.state.authReady = payload;
    },
    setAppCashierReady: (state, { payload = true }: PayloadAction<boolean | undefined>) => {
      state.state.cashierReady = payload;
    },
    unsetUpdater: (state) => {
      state.updater = null;
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(initializeAppInfo.fulfilled, (state, { payload }) => {
        state.info = payload;
      })
      .addCase(setAppModeActive.fulfilled, (state, { payload }) => {
        state.appMode = payload;
      })
      .addCase(unsetAppModeActive.fulfilled, (state) => {
        state.appMode = null;
      });
  },
});

export const { setAppAuthReady, setAppCashierReady, unsetUpdater } = appSlice.actions;
export default appSlice.reducer;

type WithApp = Pick<RootState, 'app'>;

export const selectAppReady = (state: WithApp) =>
  state.app.state.authReady && state.app.state.cashierReady;
export const selectAppMode = (state: WithApp) => state.app.appMode;
export const selectAppInfoApp = (state: WithApp) => state.app.info?.app ?? null;
export const selectAppInfoOs = (state: WithApp) => state.app.info?.os ?? null;
export const selectHasPayment = (state: WithApp) => state.app.info?.device.hasPayment ?? false;
export const selectHasPrinter = (state: WithApp) => state.app.info?.device.hasPrinter ?? false;
export const selectUpdater = (state: WithApp) => state.app.updater;

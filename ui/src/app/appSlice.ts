import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import { createStoreThunk } from './storeThunk';
import { initializeAuth } from '../core/auth/authSlice';
import { logError } from '../core/log';
import { Cache, CacheService } from '../core/storage/Cache';
import { STORAGE_KEY_APP_MODE_SESSION } from '../core/storage/storageKeys';
import { SystemService } from '../core/system/SystemService';
import { invoke } from '../native';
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
  updater: UpdaterRecord | null;
}

/** The update flow's record: a check running or done, an installation running, or a failure. */
export interface UpdaterRecord {
  status: 'loading' | 'ready' | 'updating' | 'error';
  available: boolean;
  version: string;
  notes: string;
  error?: string;
}

const NO_UPDATE: UpdaterRecord = { status: 'ready', available: false, version: '', notes: '' };

function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return String(failure);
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

/** Asks the host's updater for a newer version; the record says whether one can be installed. */
export const checkUpdate = createStoreThunk(
  'app/checkUpdate',
  async (_arg: void, { rejectWithValue }) => {
    try {
      const found = await invoke('check_update');
      const record: UpdaterRecord = found.available
        ? { status: 'ready', available: true, version: found.version, notes: found.notes }
        : NO_UPDATE;
      return record;
    } catch (failure) {
      logError('checkUpdate.error: ', failure);
      return rejectWithValue(failureText(failure));
    }
  },
  // A check during an installation would replace its record and offer the button again.
  { condition: (_arg, { getState }) => getState().app.updater?.status !== 'updating' },
);

/**
 * Installs the offered version and relaunches into it (except on "win32"). Yields false without
 * doing anything when no update is available.
 */
export const installUpdate = createStoreThunk(
  'app/installUpdate',
  async (_arg: void, { getState, rejectWithValue }) => {
    if (!getState().app.updater?.available) return false;
    try {
      await invoke('install_update');
      if (getState().app.info?.os.platform !== 'win32') await invoke('relaunch');
      return true;
    } catch (failure) {
      logError('installUpdate.error: ', failure);
      return rejectWithValue(failureText(failure));
    }
  },
);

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
      })
      .addCase(checkUpdate.pending, (state) => {
        state.updater = { ...NO_UPDATE, status: 'loading' };
      })
      .addCase(checkUpdate.fulfilled, (state, { payload }) => {
        state.updater = payload;
      })
      .addCase(checkUpdate.rejected, (state, { payload, error }) => {
        state.updater = { ...NO_UPDATE, status: 'error', error: payload ?? error.message ?? '' };
      })
      .addCase(installUpdate.pending, (state) => {
        state.updater = { ...(state.updater ?? NO_UPDATE), status: 'updating' };
      })
      .addCase(installUpdate.fulfilled, (state) => {
        state.updater = null;
      })
      .addCase(installUpdate.rejected, (state, { payload, error }) => {
        state.updater = {
          ...(state.updater ?? NO_UPDATE),
          status: 'error',
          error: payload ?? error.message ?? '',
        };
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

import { createAsyncThunk, createSlice } from '@reduxjs/toolkit';
import type { ApiError } from '../api/ApiError';
import { getErrorText } from '../api/errorText';
import { logError } from '../log';
import { SessionStore } from '../session/SessionStore';
import type { UserRecord } from '../session/sessionTypes';
import { SettingsStore } from '../storage/SettingsStore';
import { STORAGE_KEY_USERNAME_LOGIN } from '../storage/storageKeys';
import { AuthService } from './AuthService';

export type AuthStatus = 'idle' | 'ready' | 'loading' | 'logged' | 'error';

export interface AuthState {
  status: AuthStatus;
  user: UserRecord | null;
  error: string | null;
  /** The last logout was the session-expired one: the login screen says why it is shown. */
  sessionExpired?: boolean;
}

const initialState: AuthState = { status: 'idle', user: null, error: null };

// The fulfilled action says whether a stored session was dropped because the service refused to
// renew it, so the login screen can tell the operator why it is shown.
export const initializeAuth = createAsyncThunk<
  UserRecord | null,
  void,
  { fulfilledMeta: { sessionRefused: boolean } }
>('auth/initializeAuth', async (_args, { fulfillWithValue }) => {
  try {
    const user = await AuthService.initialize();
    return fulfillWithValue(user, { sessionRefused: AuthService.sessionRefusedAtStart });
  } catch (failure) {
    logError('initialize.error: ', failure);
    return fulfillWithValue(null, { sessionRefused: false });
  }
});

export const logIn = createAsyncThunk<
  UserRecord | null,
  { username: string; password: string },
  { rejectValue: string }
>('auth/logIn', async ({ username, password }, { rejectWithValue, signal }) => {
  try {
    // Aborting the operation ("Cancelar" while the service cannot be reached) stops the attempts.
    const user = await AuthService.logIn(username, password, signal);
    void SettingsStore.save(STORAGE_KEY_USERNAME_LOGIN, username);
    return user;
  } catch (failure) {
    logError('logIn.error: ', failure);
    return rejectWithValue((failure as Error)?.message ?? '');
  }
});

export const logOut = createAsyncThunk(
  'auth/logOut',
  // The flag tells a session-expired logout apart; the logout itself is the same.
  async (_args: { sessionExpired?: boolean } | undefined = undefined) => {
    await SessionStore.destroySession();
    await SettingsStore.remove(STORAGE_KEY_USERNAME_LOGIN);
  },
);

export const refreshUser = createAsyncThunk<UserRecord, void, { rejectValue: string }>(
  'auth/refreshUser',
  async (_args, { dispatch, rejectWithValue }) => {
    try {
      return await AuthService.refreshUser();
    } catch (failure) {
      logError('refreshUser.error: ', failure);
      const code = (failure as ApiError)?.code;
      if (code === 'unauthorized' || code === 'not_found') {
        void dispatch(logOut({ sessionExpired: true }));
      }
      return rejectWithValue(getErrorText(failure));
    }
  },
);

const authSlice = createSlice({
  name: 'auth',
  initialState,
  reducers: {},
  extraReducers: (builder) => {
    builder
      .addCase(initializeAuth.fulfilled, (state, { payload, meta }) => {
        if (payload) {
          state.user = payload;
          state.status = 'logged';
        } else {
          state.status = 'ready';
          if (meta.sessionRefused) state.sessionExpired = true;
        }
      })
      .addCase(logIn.pending, (state) => {
        state.status = 'loading';
        state.sessionExpired = false;
      })
      .addCase(logIn.fulfilled, (state, { payload }) => {
        state.user = payload;
        state.status = 'logged';
        state.error = null;
      })
      .addCase(logIn.rejected, (state, { payload, meta }) => {
        // Cancelled by the operator: back to the form, nothing to explain.
        if (meta.aborted) {
          state.status = 'ready';
          return;
        }
        state.status = 'error';
        state.error = payload || 'Erro inesperado ao efetuar login.';
      })
      .addCase(logOut.pending, (state) => {
        state.status = 'loading';
      })
      .addCase(logOut.fulfilled, (state, { meta }) => {
        state.user = null;
        state.status = 'ready';
        state.error = null;
        state.sessionExpired = Boolean(meta.arg?.sessionExpired);
      })
      .addCase(logOut.rejected, (state, { meta }) => {
        state.user = null;
        state.status = 'ready';
        state.error = null;
        state.sessionExpired = Boolean(meta.arg?.sessionExpired);
      })
      .addCase(refreshUser.pending, (state) => {
        state.status = 'loading';
      })
      .addCase(refreshUser.fulfilled, (state, { payload }) => {
        state.user = payload;
        state.status = 'logged';
        state.error = null;
      })
      .addCase(refreshUser.rejected, (state) => {
        // A session-expired logout started by the failure moves the status on to "ready".
        if (state.status === 'loading') state.status = 'logged';
      });
  },
});

export default authSlice.reducer;

type WithAuth = { auth: AuthState };

export const selectAuth = (state: WithAuth) => state.auth;
export const selectAuthUser = (state: WithAuth) => state.auth.user;
export const selectAuthStatus = (state: WithAuth) => state.auth.status;
export const selectCashierControlActive = (state: WithAuth) =>
  state.auth.user?.features?.cashier === 'yes';
export const selectUserFee = (state: WithAuth) => state.auth.user?.fee ?? null;
const permission = (name: string) => (state: WithAuth) =>
  state.auth.user?.permissions?.[name] === 'yes';
export const selectCanOrderWithoutCustomer = permission('orderWithoutCustomer');
export const selectCanOrderDiscount = permission('orderDiscount');
export const selectCanOrderGiftCard = permission('orderGiftCard');

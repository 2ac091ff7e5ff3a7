import { createAsyncThunk } from '@reduxjs/toolkit';
import type { AppDispatch, RootState } from './store';
import { logOut } from '../core/auth/authSlice';
import { logError } from '../core/log';

/** Async operations of the catalog, cashier and app stores: typed state, dispatch and a text refusal. */
export const createStoreThunk = createAsyncThunk.withTypes<{
  state: RootState;
  dispatch: AppDispatch;
  rejectValue: string;
}>();

export function failureCode(failure: unknown): string | undefined {
  if (failure !== null && typeof failure === 'object' && 'code' in failure) {
    const code = (failure as { code?: unknown }).code;
    return typeof code === 'string' ? code : undefined;
  }
  return undefined;
}

/**
 * Writes the operation's log line and, when the service refused the login, ends the session
 * as expired. Callers then refuse with the text they show.
 */
export function reportStoreFailure(
  operation: string,
  failure: unknown,
  dispatch: AppDispatch,
): void {
  logError(`${operation}.error: `, failure);
  if (failureCode(failure) === 'unauthorized') void dispatch(logOut({ sessionExpired: true }));
}

/** "Error: " and the failure's message: the text form some stores show as it stands. */
export function errorTextForm(failure: unknown): string {
  if (typeof failure === 'string') return `Error: ${failure}`;
  const message =
    failure !== null && typeof failure === 'object' && 'message' in failure
      ? String((failure as { message?: unknown }).message ?? '')
      : String(failure ?? '');
  return `Error: ${message}`;
}

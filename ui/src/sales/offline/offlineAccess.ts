import type { RootState } from '../../app/store';

export const OFFLINE_ROUTE = '/sales/offline';

/** `orderOffline`: "yes" opens offline sales, "yesWithPIN" behind the PIN, anything else hides them. */
export type OfflineAccess = 'allowed' | 'withPin' | 'refused';

export function offlineAccessOf(permission: string | undefined): OfflineAccess {
  if (permission === 'yes') return 'allowed';
  if (permission === 'yesWithPIN') return 'withPin';
  return 'refused';
}

export const selectOfflineAccess = (state: Pick<RootState, 'auth'>): OfflineAccess =>
  offlineAccessOf(state.auth.user?.permissions?.orderOffline);

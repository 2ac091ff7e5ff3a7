// Every key of the settings file; each constant is named as its key without the "@".

export const STORAGE_KEY_USER_SESSION = '@STORAGE_KEY_USER_SESSION';
export const STORAGE_KEY_USERNAME_LOGIN = '@STORAGE_KEY_USERNAME_LOGIN';
export const STORAGE_KEY_PRINTER_STATE = '@STORAGE_KEY_PRINTER_STATE';
export const STORAGE_KEY_EVENT_SESSION = '@STORAGE_KEY_EVENT_SESSION';
export const STORAGE_KEY_APP_MODE_SESSION = '@STORAGE_KEY_APP_MODE_SESSION';
export const STORAGE_KEY_EVENTS = '@STORAGE_KEY_EVENTS';
export const STORAGE_KEY_SECTORS = '@STORAGE_KEY_SECTORS';
export const STORAGE_KEY_PRODUCTS = '@STORAGE_KEY_PRODUCTS';

// Reserved: nothing is stored under these.
export const STORAGE_KEY_APP_MODULE_SESSION = '@STORAGE_KEY_APP_MODULE_SESSION';
export const STORAGE_KEY_EVENT_MAP = '@STORAGE_KEY_EVENT_MAP';
export const STORAGE_KEY_VOUCHERS = '@STORAGE_KEY_VOUCHERS';
export const STORAGE_KEY_TICKETS = '@STORAGE_KEY_TICKETS';
export const STORAGE_KEY_ORDERS = '@STORAGE_KEY_ORDERS';
export const STORAGE_KEY_POS = '@STORAGE_KEY_POS';
export const STORAGE_KEY_NOTIFICATIONS = '@STORAGE_KEY_NOTIFICATIONS';
export const STORAGE_KEY_BILLS = '@STORAGE_KEY_BILLS';
export const STORAGE_KEY_CASHLESS_PACKAGES = '@STORAGE_KEY_CASHLESS_PACKAGES';
export const STORAGE_KEY_ACCOUNTS = '@STORAGE_KEY_ACCOUNTS';
export const STORAGE_KEY_ACCOUNT_FINANCIAL = '@STORAGE_KEY_ACCOUNT_FINANCIAL';
export const STORAGE_KEY_ACCOUNT_CREDITS = '@STORAGE_KEY_ACCOUNT_CREDITS';
export const STORAGE_KEY_SUPPORT = '@STORAGE_KEY_SUPPORT';
export const STORAGE_KEY_APP_SETTINGS = '@STORAGE_KEY_APP_SETTINGS';
export const STORAGE_KEY_APP_UPDATE = '@STORAGE_KEY_APP_UPDATE';
export const STORAGE_KEY_APP_UPDATE_SKIPPED = '@STORAGE_KEY_APP_UPDATE_SKIPPED';

/** Cache key of the sector list of an event. */
export function sectorListKey(eventId: string | number): string {
  return `${STORAGE_KEY_SECTORS}-${eventId}`;
}

/** Cache key of a sector's availability under an event session (0 when there is none). */
export function sectorAvailabilityKey(
  eventId: string | number,
  sessionHash: string | number | null | undefined,
  sectorId: string | number,
): string {
  return `${STORAGE_KEY_SECTORS}-${eventId}-${sessionHash || 0}-${sectorId}`;
}

/** Cache key of the product list of an event. */
export function productListKey(eventId: string | number): string {
  return `${STORAGE_KEY_PRODUCTS}-${eventId}`;
}

import type { FakeHost } from './fakeHost';

export const SESSION_USER = {
  name: 'Operador',
  features: { cashier: 'yes', tickets: 'yes', products: 'yes' },
  permissions: { orderDiscount: 'yes' },
  settings: { payment: { options: [] }, permission: { pin: 'digest-of-pin' } },
};

/** A logged-in session as this terminal stores it: credentials in the keychain. */
export function seedStoredSession(
  host: FakeHost,
  { expiresIn = Date.now() + 3_600_000, accessToken = 'access-1', refreshToken = 'refresh-1' } = {},
): void {
  const { permission: _pin, ...settings } = SESSION_USER.settings;
  host.seedFile({
    '@STORAGE_KEY_USER_SESSION': {
      client_id: 'client-9',
      expires_in: expiresIn,
      user: { ...SESSION_USER, settings: { ...settings, permission: {} } },
    },
  });
  host.secrets.set('pdv.access_token', accessToken);
  host.secrets.set('pdv.refresh_token', refreshToken);
  host.secrets.set('pdv.pin_digest', 'digest-of-pin');
}

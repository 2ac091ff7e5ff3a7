import { createHash } from 'node:crypto';
import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { SaleHome } from '../../app/home/SaleHome';
import { PRODUCT_MODULE } from '../../app/home/saleModules';
import { setupStore, type RootState } from '../../app/store';
import { loggedState, makeEvent } from '../../catalog/testing/catalogFixtures';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { PIN_INVALID_TEXT } from '../../cashier/pin/pinCheck';
import { OFFLINE_ROUTE } from './offlineAccess';

installFakeHost(
  () =>
    new FakeHost({
      ledger_reserve_current: () => null,
      calc_sha256: ({ payload }) => createHash('sha256').update(String(payload)).digest('hex'),
    }),
);

function showHome(orderOffline: string | undefined) {
  const logged = loggedState();
  const event = makeEvent({ id: 42 });
  const user = {
    ...logged.auth.user,
    permissions: orderOffline === undefined ? {} : { orderOffline },
    settings: {
      ...logged.auth.user.settings,
      permission: { pin: '03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4' },
    },
  };
  const preloadedState = {
    ...logged,
    auth: { ...logged.auth, user },
    app: { ...setupStore().getState().app, appMode: PRODUCT_MODULE },
    event: {
      status: 'ready',
      events: [event],
      activeEvent: event,
      activeEventSession: null,
      error: null,
    },
  } as Partial<RootState>;
  return renderWithProviders(<SaleHome />, { preloadedState, otherRoutes: [OFFLINE_ROUTE] });
}

describe('the "Venda offline" tile', () => {
  it.each([[undefined], ['no'], ['']])('is hidden when orderOffline is %j', (permission) => {
    showHome(permission);
    expect(screen.getByRole('button', { name: 'Vender' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Venda offline' })).not.toBeInTheDocument();
  });

  it('opens the offline screen at once with "yes"', async () => {
    const { router } = showHome('yes');
    await userEvent.click(screen.getByRole('button', { name: 'Venda offline' }));
    expect(router.state.location.pathname).toBe(OFFLINE_ROUTE);
  });

  it('asks for the PIN first with "yesWithPIN"', async () => {
    const user = userEvent.setup();
    const { router } = showHome('yesWithPIN');
    await user.click(screen.getByRole('button', { name: 'Venda offline' }));
    expect(router.state.location.pathname).toBe('/');
    const pin = await screen.findByLabelText('PIN');
    expect(screen.getByRole('dialog', { name: 'Venda offline' })).toBeInTheDocument();
    await user.type(pin, '4321');
    expect(await screen.findByText(PIN_INVALID_TEXT)).toBeInTheDocument();
    expect(router.state.location.pathname).toBe('/');
    await user.clear(pin);
    await user.type(pin, '1234');
    await screen.findByText(`route ${OFFLINE_ROUTE}`);
    expect(router.state.location.pathname).toBe(OFFLINE_ROUTE);
  });
});

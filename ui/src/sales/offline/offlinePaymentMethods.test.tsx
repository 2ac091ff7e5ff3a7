import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setupStore, type RootState } from '../../app/store';
import { loggedState, makeEvent } from '../../catalog/testing/catalogFixtures';
import { connectionRetries } from '../../core/api/connectionRetries';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { OFFLINE_METHOD_TEXT, PaymentMethodList } from '../checkout/PaymentMethodList';
import { SaleActionBar } from '../checkout/SaleActionBar';
import type { OfflineReserve } from './offlineTypes';

installFakeHost();
afterEach(() => connectionRetries.reached());

const OPTIONS = [
  { id: 1, name: 'Dinheiro', type: 'cash' },
  { id: 4, name: 'PIX', type: 'pix' },
];
const RESERVE: OfflineReserve = {
  id: 7,
  eventId: 42,
  event: 'Festa',
  module: 'product',
  validUntil: Date.now() + 3_600_000,
  units: [
    { code: 'A', itemKey: 'product:1', name: 'Água', value: 5, state: 'reserved', record: {} },
  ],
};

function stateWithReserve(): Partial<RootState> {
  const logged = loggedState();
  const base = setupStore().getState();
  return {
    ...logged,
    auth: { ...logged.auth, user: { ...logged.auth.user, permissions: { orderGiftCard: 'yes' } } },
    event: { ...base.event, activeEvent: makeEvent({ id: 42 }) },
    cart: { ...base.cart, items: [{ id: 1 }] as unknown as RootState['cart']['items'] },
    offline: { ...base.offline, reserve: RESERVE },
  } as Partial<RootState>;
}

function show() {
  const logged = loggedState();
  const event = makeEvent({ id: 42 });
  const base = setupStore().getState();
  const user = {
    ...logged.auth.user,
    settings: { ...logged.auth.user.settings, payment: { options: OPTIONS } },
  };
  const onCash = vi.fn();
  renderWithProviders(<PaymentMethodList onCash={onCash} />, {
    preloadedState: {
      ...logged,
      auth: { ...logged.auth, user },
      event: { ...base.event, activeEvent: event },
      offline: { ...base.offline, reserve: RESERVE },
    } as Partial<RootState>,
  });
  return onCash;
}

describe('payment methods offline', () => {
  it('PIX is shown as unavailable without a connection; cash still goes', async () => {
    connectionRetries.unreached();
    const onCash = show();
    const pix = screen.getByRole('button', { name: /PIX/ });
    expect(pix).toBeDisabled();
    expect(pix).toHaveAccessibleDescription(OFFLINE_METHOD_TEXT);
    await userEvent.click(screen.getByRole('button', { name: /Dinheiro/ }));
    expect(onCash).toHaveBeenCalledOnce();
  });

  it('online, PIX is offered as always', () => {
    show();
    expect(screen.getByRole('button', { name: /PIX/ })).toBeEnabled();
    expect(screen.queryByText(OFFLINE_METHOD_TEXT)).not.toBeInTheDocument();
  });
});

describe('coupons offline', () => {
  it.each([
    [true, false],
    [false, true],
  ])('with the service out of reach %s, "Cupom" is enabled %s', (down, enabled) => {
    if (down) connectionRetries.unreached();
    renderWithProviders(<SaleActionBar />, { preloadedState: stateWithReserve() });
    const coupon = screen.getByRole('button', { name: /Cupom/ });
    if (enabled) expect(coupon).toBeEnabled();
    else expect(coupon).toBeDisabled();
  });
});

import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { IDEMPOTENCY_HEADER } from '../order/OrderService';
import { saleLinesOf } from '../order/orderRequest';
import { loadJournal } from '../journal/journalSlice';
import { saleKeyOf } from '../journal/journalTypes';
import { orderRecord } from '../testing/orderFixtures';
import { saleStore, sectorLine, sectorOf, type } from '../testing/salesFixtures';
import { setPaymentSale } from '../payment/paymentSlice';
import { CheckoutDialog } from './CheckoutDialog';

const host = installFakeHost();
const server = startServiceServer();
const ITEMS = [sectorLine(sectorOf('setor'), type(12, 10), 2)];

/** The checkout of a cart whose earlier attempt the ledger holds as unconfirmed. */
async function checkoutWithEarlierAttempt() {
  const store = saleStore({ items: ITEMS });
  const { event } = store.getState();
  const lines = saleLinesOf({ items: ITEMS, coupon: null, amount_discount: 0, module: 'ticket' });
  host().ledgers.set('caixa', [
    {
      key: 'k-1',
      id: 'k-1',
      status: 'registering',
      time: Date.now() - 2 * 60_000,
      total: 20,
      saleKey: saleKeyOf({ evento: { id: event.activeEvent!.id }, ...lines }),
      items: [{ name: 'Pista - Inteira', quantity: 2 }],
      request: { evento: { id: event.activeEvent!.id }, ...lines } as never,
    },
  ]);
  await store.dispatch(loadJournal('caixa'));
  await store.dispatch(setPaymentSale());
  renderWithProviders(<CheckoutDialog />, { store });
  return { store, typist: userEvent.setup() };
}

describe('a cart sold again while its earlier attempt is unconfirmed', { timeout: 30_000 }, () => {
  it('shows that attempt first; "Vender mesmo assim" goes on with the checkout', async () => {
    const { store, typist } = await checkoutWithEarlierAttempt();
    await screen.findByText('Há uma venda não confirmada de R$ 20,00 há 2 min.');
    await typist.click(screen.getByRole('button', { name: 'Vender mesmo assim' }));
    await waitFor(() => expect(screen.queryByText(/venda não confirmada/)).toBeNull());
    expect(store.getState().payment).toMatchObject({ status: 'ready', step: 'CheckoutScreen' });
  });

  it('"Verificar" finds it paid under its own key and the checkout ends on that order', async () => {
    const keys: (string | null)[] = [];
    server.use(
      http.post(`${SERVICE_URL}/pedidos`, ({ request }) => {
        keys.push(request.headers.get(IDEMPOTENCY_HEADER));
        return HttpResponse.json(orderRecord({ id: 301 }), { status: 201 });
      }),
      http.get(`${SERVICE_URL}/pedidos/301`, () => HttpResponse.json(orderRecord({ id: 301 }))),
    );
    const { store, typist } = await checkoutWithEarlierAttempt();
    await typist.click(await screen.findByRole('button', { name: 'Verificar' }));
    await expect.poll(() => store.getState().payment.status).toBe('finished');
    expect(keys).toEqual(['k-1']);
    expect(store.getState().payment.order?.id).toBe(301);
    expect(host().ledgers.get('caixa')).toEqual([
      expect.objectContaining({ id: 301, status: 'paid', key: 'k-1' }),
    ]);
  });
});

import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { setupStore } from '../../app/store';
import { setJournalAccount } from '../journal/journalSlice';
import type { JournalEntry } from '../journal/journalTypes';
import { DoubleChargeNotice } from './DoubleChargeNotice';

const host = installFakeHost(() => new FakeHost({}));

const paid = (key: string, numero: number, minutesAgo: number): JournalEntry => ({
  key,
  id: numero,
  numero,
  time: Date.now() - minutesAgo * 60_000,
  total: 60,
  status: 'paid',
  paymentMethod: 'Dinheiro',
  saleKey: '[101,null,null,[{"setor":1011}]]',
});

describe('the home notice of a payment charged twice', () => {
  it('names the two orders and leads to the later one', async () => {
    host().ledgers.set('caixa', [paid('k1', 100001, 6), paid('k2', 100002, 2)] as never);
    const store = setupStore();
    store.dispatch(setJournalAccount('caixa'));
    renderWithProviders(<DoubleChargeNotice />, { store, otherRoutes: ['/sales/day'] });
    expect(
      await screen.findByText(
        'Possível cobrança em dobro: pedidos 100001 e 100002, R$ 60,00 cada, com 4 min de diferença.',
      ),
    ).toBeInTheDocument();
    await userEvent.setup().click(screen.getByRole('button', { name: /Ver o pedido 100002/ }));
    expect(await screen.findByText('route /sales/day')).toBeInTheDocument();
  });

  it('says nothing of two sales of the same cart far apart', async () => {
    host().ledgers.set('caixa', [paid('k1', 100001, 30), paid('k2', 100002, 2)] as never);
    const store = setupStore();
    store.dispatch(setJournalAccount('caixa'));
    renderWithProviders(<DoubleChargeNotice />, { store });
    await waitFor(() => expect(host().callsOf('ledger_day')).toHaveLength(1));
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { setupStore } from '../../app/store';
import { JournalFailureBanner } from './JournalFailureBanner';
import { RECOVERY_TOLD_MS, checkJournal, setJournalAccount } from './journalSlice';

const host = installFakeHost(() => new FakeHost());

async function bannerAfterLoginCheck() {
  const store = setupStore();
  store.dispatch(setJournalAccount('bar'));
  await store.dispatch(checkJournal({ atLogin: true }));
  return { ...renderWithProviders(<JournalFailureBanner />, { store }), typist: userEvent.setup() };
}

const REBUILT =
  'O registro das vendas deste terminal estava danificado: 3 vendas foram recuperadas e o arquivo danificado foi guardado como ledger.damaged-1.sqlite3.';

describe('the ledger banner', () => {
  it('tells of a ledger rebuilt from a damaged one until the operator closes it', async () => {
    host().ledgerRecovered = {
      at: Date.now() - 60_000,
      rows: 3,
      keptAs: 'ledger.damaged-1.sqlite3',
    };
    const { typist, store } = await bannerAfterLoginCheck();
    expect(screen.getByRole('alert')).toHaveTextContent(REBUILT);
    await typist.click(screen.getByRole('button', { name: 'Fechar' }));
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull());
    // The banner's own re-checks do not bring it back.
    await store.dispatch(checkJournal());
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('says nothing of a rebuild more than a day old', async () => {
    host().ledgerRecovered = {
      at: Date.now() - RECOVERY_TOLD_MS - 1,
      rows: 3,
      keptAs: 'ledger.damaged-1.sqlite3',
    };
    await bannerAfterLoginCheck();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('a ledger that cannot be written stays told, with no way to close it', async () => {
    host().ledgerWritable = false;
    await bannerAfterLoginCheck();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'O registro das vendas deste terminal não pôde ser gravado: o disco está cheio.',
    );
    expect(screen.queryByRole('button', { name: 'Fechar' })).toBeNull();
  });
});

import { Button } from '@mantine/core';
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { setHostBridge } from '../../native';
import type { UserRecord } from '../../core/session/sessionTypes';
import {
  PIN_CHECK_FAILED_TEXT,
  PIN_INVALID_TEXT,
  PIN_LENGTH_TEXT,
  PIN_NOT_SET_TEXT,
  PIN_PROMPT_TEXT,
} from './pinCheck';
import { usePinDialog } from './usePinDialog';

// The host's digest of "1234" (tests/contract/calc_sha256.json).
const DIGEST_1234 = '03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4';
const DIGEST_OF_ANOTHER_PIN = 'f'.repeat(64);

const host = installFakeHost();

function Guarded({ title, onSuccess }: { title?: string; onSuccess: () => void }) {
  const { openPinDialog, pinDialog } = usePinDialog();
  return (
    <>
      <Button onClick={() => openPinDialog({ title, onSuccess })}>Sangria</Button>
      {pinDialog}
    </>
  );
}

function renderGuarded(pin: string | null, title?: string) {
  const onSuccess = vi.fn();
  const user: UserRecord = { name: 'Caixa', settings: { permission: { pin } } };
  renderWithProviders(<Guarded title={title} onSuccess={onSuccess} />, {
    preloadedState: { auth: { status: 'logged', user, error: null } },
  });
  return { onSuccess, typist: userEvent.setup() };
}

const entry = () => screen.getByLabelText('PIN') as HTMLInputElement;
const hashCalls = () =>
  host()
    .callsOf('calc_sha256')
    .map((call) => call.args.payload);

describe('PIN dialog', () => {
  it('checks as the fourth digit arrives, runs the action and closes', async () => {
    const { onSuccess, typist } = renderGuarded(DIGEST_1234);
    await typist.click(screen.getByRole('button', { name: 'Sangria' }));
    expect(screen.getByRole('dialog', { name: 'Autorização' })).toBeInTheDocument();
    expect(screen.getByText(PIN_PROMPT_TEXT)).toBeInTheDocument();

    await typist.type(entry(), '123');
    expect(hashCalls()).toEqual([]);
    await typist.type(entry(), '4');
    await waitFor(() => expect(onSuccess).toHaveBeenCalledTimes(1));
    expect(hashCalls()).toEqual(['1234']);
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
  });

  it('counts only digits: 1a2b fills the entry and runs no check', async () => {
    const { onSuccess, typist } = renderGuarded(DIGEST_1234, 'Autorização reimpressão');
    await typist.click(screen.getByRole('button', { name: 'Sangria' }));
    expect(screen.getByRole('dialog', { name: 'Autorização reimpressão' })).toBeInTheDocument();
    await typist.type(entry(), '1a2b5');
    expect(entry().value).toBe('1a2b');
    expect(hashCalls()).toEqual([]);
    expect(screen.getByText(PIN_PROMPT_TEXT)).toBeInTheDocument();
    expect(onSuccess).not.toHaveBeenCalled();
  });

  it('refuses every PIN before asking the host when no digest is set up', async () => {
    const { onSuccess, typist } = renderGuarded(null);
    await typist.click(screen.getByRole('button', { name: 'Sangria' }));
    await typist.type(entry(), '1234');
    expect(await screen.findByText(PIN_NOT_SET_TEXT)).toBeInTheDocument();
    expect(hashCalls()).toEqual([]);
    expect(onSuccess).not.toHaveBeenCalled();
  });

  it('after a refusal: the entry is emptied, keeps the focus, and the next four digits check again', async () => {
    const { onSuccess, typist } = renderGuarded(DIGEST_OF_ANOTHER_PIN);
    await typist.click(screen.getByRole('button', { name: 'Sangria' }));
    await typist.type(entry(), '1234');
    expect(await screen.findByText(PIN_INVALID_TEXT)).toBeInTheDocument();
    await waitFor(() => expect(entry().value).toBe(''));
    expect(entry()).toHaveFocus();

    // No check, and no "too short" text, while the new PIN is typed.
    await typist.type(entry(), '123');
    expect(screen.getByText(PIN_INVALID_TEXT)).toBeInTheDocument();
    expect(screen.queryByText(PIN_LENGTH_TEXT)).toBeNull();
    expect(hashCalls()).toEqual(['1234']);

    await typist.type(entry(), '4');
    await waitFor(() => expect(hashCalls()).toEqual(['1234', '1234']));
    expect(await screen.findByText(PIN_INVALID_TEXT)).toBeInTheDocument();
    expect(onSuccess).not.toHaveBeenCalled();
  });

  it('reopens empty and without the last failure; a host failure has its own text', async () => {
    setHostBridge(
      new FakeHost({
        calc_sha256: () => {
          throw 'host failure';
        },
      }),
    );
    const { onSuccess, typist } = renderGuarded(DIGEST_1234);
    await typist.click(screen.getByRole('button', { name: 'Sangria' }));
    await typist.type(entry(), '1234');
    expect(await screen.findByText(PIN_CHECK_FAILED_TEXT)).toBeInTheDocument();

    await typist.click(screen.getByRole('button', { name: 'Cancelar' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
    await typist.click(screen.getByRole('button', { name: 'Sangria' }));
    expect(entry().value).toBe('');
    expect(screen.getByText(PIN_PROMPT_TEXT)).toBeInTheDocument();
    expect(onSuccess).not.toHaveBeenCalled();
  });
});

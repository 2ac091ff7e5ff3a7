import { act, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import type { UpdateCheck } from '../../native';
import {
  checkUpdate,
  installUpdate,
  unsetUpdater,
  type AppInfo,
  type AppState,
  type UpdaterRecord,
} from '../appSlice';
import { setupStore } from '../store';
import { UpdateDialog } from './UpdateDialog';

const OFFER: UpdateCheck = {
  available: true,
  version: '0.0.2',
  notes: 'Pix mais rápido',
  date: '',
};
const NONE: UpdateCheck = { available: false, version: '', notes: '', date: '' };
const EMPTY = { available: false, version: '', notes: '' };
const OFFERED: UpdaterRecord = {
  status: 'ready',
  available: true,
  version: '0.0.2',
  notes: 'Pix mais rápido',
};

function info(platform: string): AppInfo {
  return {
    app: { version: '0.0.1' },
    os: { name: null, version: '-', platform },
    device: { hasPayment: false, hasPrinter: true },
  };
}

function appState(updater: UpdaterRecord | null, platform = 'linux'): AppState {
  return {
    state: { authReady: true, cashierReady: true },
    appMode: null,
    info: info(platform),
    updater,
  };
}

let answers: { check: () => UpdateCheck; install: () => null } = {
  check: () => NONE,
  install: () => null,
};
const host = installFakeHost(
  () =>
    new FakeHost({
      check_update: () => answers.check(),
      install_update: () => answers.install(),
      relaunch: () => null,
    }),
);

function failWith(text: string): () => never {
  return () => {
    throw text;
  };
}

describe('updater record', () => {
  it.each([
    ['check finds an update', null, () => OFFER, OFFERED],
    ['check finds none', OFFERED, () => NONE, { status: 'ready', ...EMPTY }],
    [
      'check fails',
      OFFERED,
      failWith('Não foi possível conectar ao servidor de atualizações.'),
      {
        status: 'error',
        ...EMPTY,
        error: 'Não foi possível conectar ao servidor de atualizações.',
      },
    ],
  ] as const)('%s', async (_case, before, check, after) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    answers = { ...answers, check };
    const store = setupStore({ app: appState(before) });
    const running = store.dispatch(checkUpdate());
    expect(store.getState().app.updater).toEqual({ status: 'loading', ...EMPTY });
    await running;
    expect(store.getState().app.updater).toEqual(after);
  });

  it('installs, then relaunches on every platform but win32', async () => {
    for (const platform of ['linux', 'darwin', 'win32']) {
      const store = setupStore({ app: appState(OFFERED, platform) });
      host().calls.length = 0;
      const running = store.dispatch(installUpdate());
      expect(store.getState().app.updater).toEqual({ ...OFFERED, status: 'updating' });
      expect((await running).payload).toBe(true);
      expect(store.getState().app.updater).toBeNull();
      expect(host().calls.map((call) => call.cmd)).toEqual(
        platform === 'win32' ? ['install_update'] : ['install_update', 'relaunch'],
      );
    }
  });

  it('no check runs while an installation does', async () => {
    const store = setupStore({ app: appState({ ...OFFERED, status: 'updating' }) });
    await store.dispatch(checkUpdate());
    expect(store.getState().app.updater).toEqual({ ...OFFERED, status: 'updating' });
    expect(host().callsOf('check_update')).toEqual([]);
  });

  it('a failed installation keeps the offer with the error text', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    answers = { ...answers, install: failWith('A assinatura da atualização é inválida.') };
    const store = setupStore({ app: appState(OFFERED) });
    await store.dispatch(installUpdate());
    expect(store.getState().app.updater).toEqual({
      ...OFFERED,
      status: 'error',
      error: 'A assinatura da atualização é inválida.',
    });
    expect(host().callsOf('relaunch')).toEqual([]);
  });

  it('without an available update installs nothing and clears the record', async () => {
    for (const before of [null, { status: 'ready', ...EMPTY } as UpdaterRecord]) {
      const store = setupStore({ app: appState(before) });
      host().calls.length = 0;
      const running = store.dispatch(installUpdate());
      expect(store.getState().app.updater).toEqual({ ...(before ?? EMPTY), status: 'updating' });
      expect((await running).payload).toBe(false);
      expect(store.getState().app.updater).toBeNull();
      expect(host().calls).toEqual([]);
    }
  });
});

describe('update dialog', () => {
  it('opens when an update becomes available and installs it', async () => {
    answers = { check: () => OFFER, install: () => null };
    const { store } = renderWithProviders(<UpdateDialog />, {
      preloadedState: { app: appState(null) },
    });
    expect(screen.queryByRole('dialog')).toBeNull();
    await act(() => store.dispatch(checkUpdate()));
    const dialog = await screen.findByRole('dialog', { name: 'Atualização disponível!' });
    expect(within(dialog).getByText('Versão 0.0.2')).toBeInTheDocument();
    expect(
      within(dialog).getByText('Confira abaixo as principais novidades desta nova versão:'),
    ).toBeInTheDocument();
    expect(within(dialog).getByText('Pix mais rápido')).toBeInTheDocument();
    await userEvent.click(within(dialog).getByRole('button', { name: /Atualizar agora/ }));
    await vi.waitFor(() => expect(host().callsOf('relaunch')).toHaveLength(1));
    expect(host().callsOf('install_update')).toHaveLength(1);
  });

  it('leaves no empty dialog open when a later check finds nothing', async () => {
    answers = { check: () => OFFER, install: () => null };
    const { store } = renderWithProviders(<UpdateDialog />, {
      preloadedState: { app: appState(null) },
    });
    await act(() => store.dispatch(checkUpdate()));
    await screen.findByRole('dialog', { name: 'Atualização disponível!' });
    answers = { ...answers, check: () => NONE };
    await act(() => store.dispatch(checkUpdate()));
    await vi.waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });

  it('shows the busy button while installing, even when it had been closed', () => {
    renderWithProviders(<UpdateDialog />, {
      preloadedState: { app: appState({ ...OFFERED, status: 'updating' }) },
    });
    const busy = screen.getByRole('button', { name: /Atualizando\.\.\./ });
    expect(busy).toBeDisabled();
  });

  it('cannot be dismissed while installing, so a failed install is shown', async () => {
    const { store } = renderWithProviders(<UpdateDialog />, {
      preloadedState: { app: appState({ ...OFFERED, status: 'updating' }) },
    });
    await userEvent.keyboard('{Escape}');
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /fechar|close/i })).toBeNull();
    expect(store.getState().app.updater?.status).toBe('updating');
  });

  it('shows the failure as an error notice', () => {
    renderWithProviders(<UpdateDialog />, {
      preloadedState: { app: appState({ ...OFFERED, status: 'error', error: 'Sem espaço.' }) },
    });
    const notice = screen.getByRole('alert');
    expect(notice).toHaveTextContent('Ops, não foi possível atualizar! :(');
    expect(notice).toHaveTextContent('Sem espaço.');
  });

  it('stays closed without an available update, and closing it clears the record', async () => {
    const { store } = renderWithProviders(<UpdateDialog />, {
      preloadedState: { app: appState({ status: 'error', ...EMPTY, error: 'offline' }) },
    });
    expect(screen.queryByRole('dialog')).toBeNull();
    act(() => {
      store.dispatch(unsetUpdater());
    });
    answers = { ...answers, check: () => OFFER };
    await act(() => store.dispatch(checkUpdate()));
    await screen.findByRole('dialog');
    await userEvent.keyboard('{Escape}');
    await vi.waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(store.getState().app.updater).toBeNull();
    // The next check offers it again.
    await act(() => store.dispatch(checkUpdate()));
    expect(await screen.findByRole('dialog')).toHaveTextContent('Versão 0.0.2');
  });
});

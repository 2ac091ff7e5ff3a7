import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { SESSION_USER, seedStoredSession } from '../../../test/sessionFixture';
import { SessionStore } from '../../core/session/SessionStore';
import { SyncScreen } from './SyncScreen';

const server = startServiceServer();
const host = installFakeHost();

beforeEach(() => {
  SessionStore.sessionData = null;
  SessionStore.sessionStarted = false;
  seedStoredSession(host());
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

function renderSync() {
  return renderWithProviders(<SyncScreen />, {
    route: '/settings/sync',
    preloadedState: { auth: { status: 'logged', user: SESSION_USER, error: null } },
  });
}

it('reloads the user record and says so', async () => {
  server.use(
    http.get(`${SERVICE_URL}/oauth/token`, () =>
      HttpResponse.json({ user: { ...SESSION_USER, name: 'Renovado' } }),
    ),
  );
  const { store } = renderSync();
  await userEvent.click(screen.getByRole('button', { name: /Sincronizar agora/ }));
  expect(await screen.findByText('Configurações sincronizadas com sucesso!')).toBeInTheDocument();
  expect(store.getState().auth.user?.name).toBe('Renovado');
});

it('shows the busy button while the refresh runs, and the failure with its text after', async () => {
  let answer: (response: Response) => void = () => {};
  server.use(
    http.get(
      `${SERVICE_URL}/oauth/token`,
      () => new Promise<Response>((resolve) => (answer = resolve)),
    ),
  );
  renderSync();
  await userEvent.click(screen.getByRole('button', { name: /Sincronizar agora/ }));
  expect(await screen.findByRole('button', { name: /Sincronizando configurações/ })).toBeDisabled();
  answer(HttpResponse.json({ message: 'Ponto de venda desativado.' }, { status: 422 }));
  const toast = await screen.findByText(/Não foi possível sincronizar as configurações!/);
  expect(toast.textContent).toMatch(/^Não foi possível sincronizar as configurações!\n.+/);
  expect(await screen.findByRole('button', { name: /Sincronizar agora/ })).toBeEnabled();
});

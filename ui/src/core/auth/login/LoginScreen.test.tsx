import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { delay, http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../../test/installFakeHost';
import { renderWithProviders } from '../../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../../test/serviceServer';
import { SESSION_USER } from '../../../../test/sessionFixture';
import { SessionStore } from '../../session/SessionStore';
import { logOut } from '../authSlice';
import { LoginScreen } from './LoginScreen';

const server = startServiceServer();
installFakeHost();

beforeEach(() => {
  SessionStore.sessionData = null;
  SessionStore.sessionStarted = false;
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

function renderLogin() {
  return renderWithProviders(<LoginScreen />, {
    route: '/login',
    otherRoutes: ['/'],
    preloadedState: {
      auth: { status: 'ready', user: null, error: null },
      app: {
        state: { authReady: true, cashierReady: true },
        appMode: null,
        updater: null,
        info: {
          app: { version: '0.0.1' },
          os: { name: null, version: '-', platform: 'linux' },
          device: { hasPayment: false, hasPrinter: true },
        },
      },
    },
  });
}

async function fillAndSubmit(username: string, password: string) {
  const user = userEvent.setup();
  if (username) await user.type(screen.getByLabelText('Usuário:'), username);
  if (password) await user.type(screen.getByLabelText('Senha:'), password);
  await user.click(screen.getByRole('button', { name: /Entrar/ }));
  return user;
}

describe('LoginScreen', () => {
  it('shows the version footer', () => {
    renderLogin();
    expect(screen.getByText('v0.0.1')).toBeInTheDocument();
    expect(screen.getByAltText('Logo Bilhera')).toBeInTheDocument();
  });

  it.each([
    ['', 'pw', 'O nome de usuário deve ter ao menos 2 caracteres.'],
    ['caixa', 'p', 'A senha deve ter ao menos 2 caracteres.'],
    ['c'.repeat(51), 'pw', 'O nome de usuário deve ter no máximo 50 caracteres.'],
  ])('refuses %j / %j with "%s" and sends nothing', async (username, password, message) => {
    const sent = vi.fn();
    server.use(http.post(`${SERVICE_URL}/oauth/token`, sent));
    renderLogin();
    await fillAndSubmit(username, password);
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect(sent).not.toHaveBeenCalled();
  });

  it('stays busy from the submit until it reaches the home route', async () => {
    server.use(
      http.post(`${SERVICE_URL}/oauth/token`, async () => {
        await delay(100);
        return HttpResponse.json({
          client_id: 'c',
          access_token: 'a',
          refresh_token: 'r',
          expires_in: 3600,
          user: SESSION_USER,
        });
      }),
    );
    const { router } = renderLogin();
    await fillAndSubmit('caixa1', 'segredo');
    const busy = screen.getByRole('button', { name: /Processando/ });
    expect(busy).toBeDisabled();
    await waitFor(() => expect(router.state.location.pathname).toBe('/'));
  });

  it('opens the error dialog on each failure', async () => {
    server.use(
      http.post(`${SERVICE_URL}/oauth/token`, () =>
        HttpResponse.json({ message: 'Usuário ou senha inválidos.' }, { status: 404 }),
      ),
    );
    renderLogin();
    const user = await fillAndSubmit('caixa1', 'errada');
    const dialog = await screen.findByRole('dialog', { name: 'Ops, há algo errado! :(' });
    expect(dialog).toHaveTextContent('Usuário ou senha inválidos.');
    await user.click(screen.getByRole('button', { name: 'Ok, entendi!' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
    await user.click(screen.getByRole('button', { name: /Entrar/ }));
    expect(await screen.findByRole('dialog')).toHaveTextContent('Usuário ou senha inválidos.');
  });

  it('starts in "Usuário:", sends on Enter and returns to "Senha:" after a refusal', async () => {
    server.use(
      http.post(`${SERVICE_URL}/oauth/token`, () =>
        HttpResponse.json({ message: 'Usuário ou senha inválidos.' }, { status: 404 }),
      ),
    );
    renderLogin();
    expect(screen.getByLabelText('Usuário:')).toHaveFocus();
    const user = userEvent.setup();
    await user.keyboard('caixa1{Tab}errada{Enter}');
    await screen.findByRole('dialog', { name: 'Ops, há algo errado! :(' });
    await user.click(screen.getByRole('button', { name: 'Ok, entendi!' }));
    await waitFor(() => expect(screen.getByLabelText('Senha:')).toHaveFocus());
  });

  it('says why it is shown after a session-expired logout', async () => {
    const { store } = renderLogin();
    await store.dispatch(logOut({ sessionExpired: true }));
    expect(
      await screen.findByText('Sessão inválida ou expirada. Faça o login e tente novamente.'),
    ).toBeInTheDocument();
  });

  it('counts the attempts while the service cannot be reached', async () => {
    let attempts = 0;
    server.use(
      http.post(`${SERVICE_URL}/oauth/token`, () => {
        attempts += 1;
        return attempts === 1
          ? HttpResponse.error()
          : HttpResponse.json({ message: 'Usuário ou senha inválidos.' }, { status: 404 });
      }),
    );
    renderLogin();
    await fillAndSubmit('caixa1', 'segredo');
    expect(
      await screen.findByText('Sem conexão com o servidor. Nova tentativa 2 de 7...'),
    ).toBeInTheDocument();
    await screen.findByRole('dialog', { name: 'Ops, há algo errado! :(' });
    expect(screen.queryByText(/Sem conexão com o servidor/)).toBeNull();
  });

  it('"Cancelar" while the service cannot be reached stops the attempts and frees the form', async () => {
    let attempts = 0;
    server.use(
      http.post(`${SERVICE_URL}/oauth/token`, () => {
        attempts += 1;
        return HttpResponse.error();
      }),
    );
    renderLogin();
    const user = await fillAndSubmit('caixa1', 'segredo');
    await screen.findByText(/Sem conexão com o servidor/);
    await user.click(screen.getByRole('button', { name: 'Cancelar' }));
    await waitFor(() => expect(screen.getByRole('button', { name: /Entrar/ })).toBeEnabled());
    const seen = attempts;
    await delay(2500);
    expect(attempts).toBe(seen);
    expect(screen.queryByText(/Sem conexão com o servidor/)).toBeNull();
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

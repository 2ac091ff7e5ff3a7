import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { seedStoredSession, SESSION_USER } from '../../../test/sessionFixture';
import { ScreenFrame } from './ScreenFrame';

const host = installFakeHost();

describe('ScreenFrame', () => {
  it('shows the title, description and links', () => {
    renderWithProviders(
      <ScreenFrame title="Evento" description="Sábado">
        conteúdo
      </ScreenFrame>,
    );
    expect(screen.getByRole('heading', { name: 'Evento' })).toBeInTheDocument();
    expect(screen.getByText('Sábado')).toBeInTheDocument();
    expect(screen.getByAltText('Ícone Bilhera')).toBeInTheDocument();
    const links = ['Início', 'Ajustes', 'Sobre'].map((name) =>
      screen.getByRole('link', { name }).getAttribute('href'),
    );
    expect(links).toEqual(['/', '/settings', '/settings/about']);
  });

  it('logs out after the confirmation and goes to the login route', async () => {
    seedStoredSession(host());
    const { store, router } = renderWithProviders(<ScreenFrame>conteúdo</ScreenFrame>, {
      otherRoutes: ['/login'],
      preloadedState: { auth: { status: 'logged', user: SESSION_USER, error: null } },
    });
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Sair' }));
    const dialog = await screen.findByRole('dialog', { name: 'Tem certeza que deseja sair?' });
    expect(dialog).toHaveTextContent('Você será redirecionado para a tela de login.');
    await user.click(screen.getByRole('button', { name: 'Confirmar' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/login'));
    await waitFor(() => expect(store.getState().auth.status).toBe('ready'));
    expect(host().secrets.size).toBe(0);
  });
});

import { screen } from '@testing-library/react';
import { expect, it, vi } from 'vitest';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SESSION_USER } from '../../../test/sessionFixture';
import { AboutScreen } from './AboutScreen';

// A user install built without release settings.
vi.mock('./buildSettings', async (original) => ({
  ...(await original<typeof import('./buildSettings')>()),
  SELF_UPDATE: false,
}));

installFakeHost(() => new FakeHost());

it('says that automatic updates are off instead of offering a check', () => {
  renderWithProviders(<AboutScreen />, {
    route: '/settings/about',
    preloadedState: {
      auth: { status: 'logged', user: SESSION_USER, error: null },
    },
  });
  expect(
    screen.getByText('As atualizações automáticas estão desativadas nesta instalação.'),
  ).toBeInTheDocument();
  expect(screen.queryByRole('button', { name: /Verificar atualizações/ })).toBeNull();
  expect(screen.getByRole('button', { name: /Exportar diagnóstico/ })).toBeEnabled();
});

import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { expect, it } from 'vitest';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SettingsScreen } from './SettingsScreen';

it('leads to the printer settings', async () => {
  const { router } = renderWithProviders(<SettingsScreen />, {
    route: '/settings',
    otherRoutes: ['/settings/printer'],
  });
  expect(screen.getByRole('link', { name: /Sincronizar configurações/ })).toHaveAttribute(
    'href',
    '/settings/sync',
  );
  await userEvent.click(screen.getByRole('link', { name: /Configurar impressora/ }));
  expect(router.state.location.pathname).toBe('/settings/printer');
});

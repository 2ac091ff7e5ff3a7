import { MantineProvider } from '@mantine/core';
import { ModalsProvider } from '@mantine/modals';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Provider } from 'react-redux';
import { MemoryRouter, useLocation, type RouteObject } from 'react-router';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { EventSessionPicker } from '../../catalog/event/EventSessionPicker';
import { loggedState, makeEvent } from '../../catalog/testing/catalogFixtures';
import { appRoutes, AppRoutes } from '../routes';
import { setupStore, type RootState } from '../store';

installFakeHost();
let logged: unknown[][] = [];

beforeEach(() => {
  logged = [];
  vi.spyOn(console, 'error').mockImplementation((...args) => void logged.push(args));
});

function Broken(): never {
  throw new Error('falha ao desenhar');
}

function CurrentPath() {
  return <output aria-label="endereço">{useLocation().pathname}</output>;
}

function showAt(path: string, extra: RouteObject[] = [], preloadedState?: Partial<RootState>) {
  render(
    <Provider store={setupStore(preloadedState)}>
      <MantineProvider env="test">
        <ModalsProvider>
          <MemoryRouter initialEntries={[path]}>
            <AppRoutes routes={[...appRoutes, ...extra]} />
            <CurrentPath />
          </MemoryRouter>
        </ModalsProvider>
      </MantineProvider>
    </Provider>,
  );
}

const currentPath = () => screen.getByRole('status', { name: 'endereço' }).textContent;

describe('errors inside the frame', () => {
  it.each([
    ['an unknown address', '/vender', 'Tela não encontrada!'],
    ['a screen that throws while drawing', '/quebrada', 'Erro ao exibir a tela!'],
  ])('%s keeps the header and a way back', async (_case, path, title) => {
    showAt(path, [{ path: '/quebrada', element: <Broken /> }]);
    expect(await screen.findByRole('heading', { name: title })).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Início' })).toBeInTheDocument();
    expect(document.body.textContent).not.toMatch(/Unexpected Application Error|404 Not Found/);
    expect(logged.some(([prefix]) => prefix === 'RouteError: ')).toBe(true);
    await userEvent.setup().click(screen.getByRole('button', { name: 'Voltar para o início' }));
    // Home, which sends an operator who is not logged in on to the login.
    await waitFor(() => expect(['/', '/login']).toContain(currentPath()));
    expect(screen.queryByRole('heading', { name: title })).toBeNull();
  });

  it('draws event sessions whose day, date and time are missing', async () => {
    const session = { hash: 'h', dia: null, data: null, hora_inicio: null, timestamp: 4e9 };
    const event = makeEvent({ tem_sessao: 1, sessaoList: [session as never] });
    showAt('/sessoes', [{ path: '/sessoes', element: <EventSessionPicker /> }], {
      ...loggedState(),
      event: {
        status: 'ready',
        events: [event],
        activeEvent: event,
        activeEventSession: null,
        error: null,
      },
    });
    expect(await screen.findByRole('button')).toBeInTheDocument();
    expect(document.body.textContent).not.toMatch(/undefined|null|Ops/);
  });
});

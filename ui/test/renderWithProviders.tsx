import { MantineProvider } from '@mantine/core';
import { ModalsProvider } from '@mantine/modals';
import { Notifications } from '@mantine/notifications';
import { render, type RenderOptions } from '@testing-library/react';
import type { ReactElement, ReactNode } from 'react';
import { Provider } from 'react-redux';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { setupStore, type AppStore, type RootState } from '../src/app/store';

export interface ProviderOptions extends Omit<RenderOptions, 'wrapper'> {
  preloadedState?: Partial<RootState>;
  store?: AppStore;
  /** Where the screen is shown; other paths render their name so navigation can be seen. */
  route?: string;
  /** The history state the screen is opened with (`location.state`). */
  routeState?: unknown;
  otherRoutes?: string[];
}

/** Renders a screen with its own state container, theme, dialogs, toasts and a memory router. */
export function renderWithProviders(ui: ReactElement, options: ProviderOptions = {}) {
  const {
    preloadedState,
    store = setupStore(preloadedState),
    route = '/',
    routeState,
    otherRoutes = [],
    ...renderOptions
  } = options;
  const router = createMemoryRouter(
    [
      { path: route, element: ui },
      ...otherRoutes
        .filter((path) => path !== route)
        .map((path) => ({ path, element: <p>route {path}</p> })),
    ],
    { initialEntries: [{ pathname: route, state: routeState }] },
  );
  const Wrapper = ({ children }: { children: ReactNode }) => (
    <Provider store={store}>
      {/* No transitions or portals: dropdown options are there as soon as they open. */}
      <MantineProvider env="test">
        <ModalsProvider>
          <Notifications />
          {children}
        </ModalsProvider>
      </MantineProvider>
    </Provider>
  );
  return {
    store,
    router,
    ...render(<RouterProvider router={router} />, { wrapper: Wrapper, ...renderOptions }),
  };
}

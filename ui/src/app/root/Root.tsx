import './firstScreenStyles.css';
import './terminal.css';
import { localStorageColorSchemeManager, MantineProvider } from '@mantine/core';
import { ModalsProvider } from '@mantine/modals';
import { lazy, Suspense, useState } from 'react';
import { Provider } from 'react-redux';
import { HashRouter } from 'react-router';
import { AppRoutes } from '../routes';
import { setupStore } from '../store';
import { contrastVariables } from './contrastColors';
import { theme } from './theme';
import { useDocumentBehaviour } from './useDocumentBehaviour';

// Only later screens show toasts, and a toast asked for before this loads waits in the
// notifications store: the toasts' container (and its transitions) stays out of the main script.
const Notifications = lazy(() =>
  import('@mantine/notifications').then((m) => ({ default: m.Notifications })),
);

// The operator's theme choice lives in the web view's own storage under "theme".
const colorSchemeManager = localStorageColorSchemeManager({ key: 'theme' });

/** The root document: one state container per window, theme, dialogs, toasts and routes. */
export function Root() {
  const [store] = useState(setupStore);
  return (
    <Provider store={store}>
      <MantineProvider
        cssVariablesResolver={contrastVariables}
        theme={theme}
        defaultColorScheme="auto"
        colorSchemeManager={colorSchemeManager}
      >
        <DocumentBehaviour />
        <ModalsProvider>
          <Suspense fallback={null}>
            <Notifications position="top-right" />
          </Suspense>
          {/* Hash routing: the host serves a fixed set of files, so every route loads index.html. */}
          <HashRouter>
            <AppRoutes />
          </HashRouter>
        </ModalsProvider>
      </MantineProvider>
    </Provider>
  );
}

function DocumentBehaviour() {
  useDocumentBehaviour();
  return null;
}

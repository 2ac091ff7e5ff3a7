import { Center, Loader } from '@mantine/core';
import { lazy, Suspense, type ComponentType, type LazyExoticComponent } from 'react';
import { useRoutes, type RouteObject } from 'react-router';
import { LoginScreen } from '../core/auth/login/LoginScreen';
import { OFFLINE_ROUTE } from '../sales/offline/offlineAccess';
import { RouteErrorBoundary } from './frame/RouteErrorBoundary';
import { LazyRouteErrorScreen } from './frame/LazyRouteErrorScreen';
import { HomeScreen } from './home/HomeScreen';

// The first screen is the home screen (or the login): both come with the main script, so the
// splash closes without waiting for more files. The home's logged-in views load once a session
// is known (HomeScreen), the error screen when first shown; every other screen loads when first
// opened.

/**
 * A screen loaded when first opened, beside the styles of the components that only such screens
 * use (asked for first, so the screen's own styles still come after Mantine's).
 */
function lazyScreen<M>(load: () => Promise<M>, pick: (module: M) => ComponentType) {
  return lazy(() =>
    Promise.all([import('./root/otherScreenStyles'), load()]).then(([, module]) => ({
      default: pick(module),
    })),
  );
}

const SettingsScreen = lazyScreen(
  () => import('./settings/SettingsScreen'),
  (m) => m.SettingsScreen,
);
const PrinterSettingsScreen = lazyScreen(
  () => import('../printer/PrinterSettingsScreen'),
  (m) => m.PrinterSettingsScreen,
);
const TicketSalesScreen = lazyScreen(
  () => import('../sales/tickets/TicketSalesScreen'),
  (m) => m.TicketSalesScreen,
);
const ProductSalesScreen = lazyScreen(
  () => import('../sales/products/ProductSalesScreen'),
  (m) => m.ProductSalesScreen,
);
const OfflineReserveScreen = lazyScreen(
  () => import('../sales/offline/OfflineReserveScreen'),
  (m) => m.OfflineReserveScreen,
);
const DaySalesScreen = lazyScreen(
  () => import('../sales/journal/DaySalesScreen'),
  (m) => m.DaySalesScreen,
);
const CashierControlScreen = lazyScreen(
  () => import('../cashier/control/CashierControlScreen'),
  (m) => m.CashierControlScreen,
);
const CashierBalanceScreen = lazyScreen(
  () => import('../cashier/balance/CashierBalanceScreen'),
  (m) => m.CashierBalanceScreen,
);
const SyncScreen = lazyScreen(
  () => import('./settings/SyncScreen'),
  (m) => m.SyncScreen,
);
const AboutScreen = lazyScreen(
  () => import('./settings/AboutScreen'),
  (m) => m.AboutScreen,
);

function ScreenLoading() {
  return (
    <Center h="100vh">
      <Loader size="xl" />
    </Center>
  );
}

function screen(Screen: LazyExoticComponent<ComponentType>) {
  return (
    <Suspense fallback={<ScreenLoading />}>
      <Screen />
    </Suspense>
  );
}

const screenRoutes: RouteObject[] = [
  { path: '/', element: <HomeScreen /> },
  { path: '/login', element: <LoginScreen /> },
  { path: '/settings', element: screen(SettingsScreen) },
  { path: '/settings/printer', element: screen(PrinterSettingsScreen) },
  { path: '/settings/sync', element: screen(SyncScreen) },
  { path: '/settings/about', element: screen(AboutScreen) },
  { path: '/sales/tickets', element: screen(TicketSalesScreen) },
  { path: '/sales/products', element: screen(ProductSalesScreen) },
  { path: '/sales/day', element: screen(DaySalesScreen) },
  { path: OFFLINE_ROUTE, element: screen(OfflineReserveScreen) },
  { path: '/cashier', element: screen(CashierControlScreen) },
  { path: '/cashier/balance', element: screen(CashierBalanceScreen) },
];

export const appRoutes: RouteObject[] = screenRoutes;

/**
 * The screen of the current address. An unknown address and a screen that throws while drawing
 * are shown inside the frame, with the header and a way back.
 */
export function AppRoutes({ routes = appRoutes }: { routes?: RouteObject[] }) {
  const element = useRoutes([...routes, { path: '*', element: <LazyRouteErrorScreen notFound /> }]);
  return <RouteErrorBoundary>{element}</RouteErrorBoundary>;
}

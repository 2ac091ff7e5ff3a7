import { Center, Loader } from '@mantine/core';
import { lazy, Suspense, type ComponentType, type LazyExoticComponent } from 'react';
import { createHashRouter, Outlet, type RouteObject } from 'react-router';
import { LoginScreen } from '../core/auth/login/LoginScreen';
import { RouteErrorScreen } from './frame/RouteErrorScreen';
import { HomeScreen } from './home/HomeScreen';

// The first screen is the home screen (or the login): both come with the main script, so the
// splash closes without waiting for more files. Every other screen loads when first opened.

const SettingsScreen = lazy(() =>
  import('./settings/SettingsScreen').then((m) => ({ default: m.SettingsScreen })),
);
const PrinterSettingsScreen = lazy(() =>
  import('../printer/PrinterSettingsScreen').then((m) => ({ default: m.PrinterSettingsScreen })),
);

const TicketSalesScreen = lazy(() =>
  import('../sales/tickets/TicketSalesScreen').then((m) => ({ default: m.TicketSalesScreen })),
);
const ProductSalesScreen = lazy(() =>
  import('../sales/products/ProductSalesScreen').then((m) => ({ default: m.ProductSalesScreen })),
);
const DaySalesScreen = lazy(() =>
  import('../sales/journal/DaySalesScreen').then((m) => ({ default: m.DaySalesScreen })),
);
const CashierControlScreen = lazy(() =>
  import('../cashier/control/CashierControlScreen').then((m) => ({
    default: m.CashierControlScreen,
  })),
);
const CashierBalanceScreen = lazy(() =>
  import('../cashier/balance/CashierBalanceScreen').then((m) => ({
    default: m.CashierBalanceScreen,
  })),
);
const SyncScreen = lazy(() =>
  import('./settings/SyncScreen').then((m) => ({ default: m.SyncScreen })),
);
const AboutScreen = lazy(() =>
  import('./settings/AboutScreen').then((m) => ({ default: m.AboutScreen })),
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
  { path: '/cashier', element: screen(CashierControlScreen) },
  { path: '/cashier/balance', element: screen(CashierBalanceScreen) },
];

// One pathless root route: its error element catches unknown addresses and any screen that
// throws while drawing, and shows them inside the frame.
export const appRoutes: RouteObject[] = [
  { element: <Outlet />, errorElement: <RouteErrorScreen />, children: screenRoutes },
];

// Hash routing: the host serves a fixed set of files, so every route must load index.html.
export function createAppRouter() {
  return createHashRouter(appRoutes);
}

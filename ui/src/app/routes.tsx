import { Center, Loader } from '@mantine/core';
import { lazy, Suspense, type ComponentType, type LazyExoticComponent } from 'react';
import { createHashRouter, type RouteObject } from 'react-router';

const HomeScreen = lazy(() => import('./home/HomeScreen').then((m) => ({ default: m.HomeScreen })));
const LoginScreen = lazy(() =>
  import('../core/auth/login/LoginScreen').then((m) => ({ default: m.LoginScreen })),
);
const SettingsScreen = lazy(() =>
  import('./settings/SettingsScreen').then((m) => ({ default: m.SettingsScreen })),
);
const PrinterSettingsScreen = lazy(() =>
  import('../printer/PrinterSettingsScreen').then((m) => ({ default: m.PrinterSettingsScreen })),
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

export const appRoutes: RouteObject[] = [
  { path: '/', element: screen(HomeScreen) },
  { path: '/login', element: screen(LoginScreen) },
  { path: '/settings', element: screen(SettingsScreen) },
  { path: '/settings/printer', element: screen(PrinterSettingsScreen) },
];

// Hash routing: the host serves a fixed set of files, so every route must load index.html.
export function createAppRouter() {
  return createHashRouter(appRoutes);
}

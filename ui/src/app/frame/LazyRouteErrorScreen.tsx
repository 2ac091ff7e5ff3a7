import { lazy, Suspense, type ComponentProps } from 'react';

// The error screen draws the whole frame (header, banners, update dialog), which the login does
// not: it loads when first shown.
const RouteErrorScreen = lazy(() =>
  import('./RouteErrorScreen').then((m) => ({ default: m.RouteErrorScreen })),
);

/** The route error screen, loaded when first needed. */
export function LazyRouteErrorScreen(props: ComponentProps<typeof RouteErrorScreen>) {
  return (
    <Suspense fallback={null}>
      <RouteErrorScreen {...props} />
    </Suspense>
  );
}

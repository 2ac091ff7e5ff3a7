import { Component, type ReactNode } from 'react';
import { useLocation } from 'react-router';
import { LazyRouteErrorScreen } from './LazyRouteErrorScreen';

interface BoundaryProps {
  children: ReactNode;
  locationKey: string;
}

interface BoundaryState {
  failure: unknown;
  failedAt: string | null;
}

/** Catches a screen that throws while drawing; going to another address draws again. */
class ScreenErrorBoundary extends Component<BoundaryProps, BoundaryState> {
  state: BoundaryState = { failure: null, failedAt: null };

  static getDerivedStateFromError(failure: unknown): Partial<BoundaryState> {
    return { failure: failure ?? new Error('falha ao desenhar') };
  }

  static getDerivedStateFromProps(
    props: BoundaryProps,
    state: BoundaryState,
  ): Partial<BoundaryState> | null {
    if (state.failure === null) return null;
    if (state.failedAt === null) return { failedAt: props.locationKey };
    return state.failedAt === props.locationKey ? null : { failure: null, failedAt: null };
  }

  render() {
    return this.state.failure !== null ? (
      <LazyRouteErrorScreen failure={this.state.failure} />
    ) : (
      this.props.children
    );
  }
}

export function RouteErrorBoundary({ children }: { children: ReactNode }) {
  const location = useLocation();
  return <ScreenErrorBoundary locationKey={location.key}>{children}</ScreenErrorBoundary>;
}

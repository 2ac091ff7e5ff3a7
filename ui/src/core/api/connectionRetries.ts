import { useSyncExternalStore } from 'react';

/** Attempts a request makes at most when the service cannot be reached: the first and 6 retries. */
export const MAX_ATTEMPTS = 7;

/** The request that has tried longest while the service cannot be reached. */
export interface ConnectionRetry {
  /** The attempt now waiting or under way, 2 to `MAX_ATTEMPTS`. */
  attempt: number;
  of: number;
}

type Listener = () => void;

/**
 * Which requests are being retried because the connection failed, so waiting screens can say
 * so instead of spinning in silence. The service client reports; screens subscribe.
 */
class ConnectionRetries {
  private readonly attempts = new Map<number, number>();
  private readonly listeners = new Set<Listener>();
  private snapshot: ConnectionRetry | null = null;

  /** Request `request` (an id of the client's) failed to connect and is sent again as `attempt`. */
  retrying(request: number, attempt: number): void {
    this.attempts.set(request, attempt);
    this.update();
  }

  /** The request has its outcome, success or failure. */
  settled(request: number): void {
    if (this.attempts.delete(request)) this.update();
  }

  current = (): ConnectionRetry | null => this.snapshot;

  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private update(): void {
    const highest = Math.max(0, ...this.attempts.values());
    const next = highest > 0 ? { attempt: highest, of: MAX_ATTEMPTS } : null;
    if (next?.attempt === this.snapshot?.attempt) return;
    this.snapshot = next;
    for (const listener of this.listeners) listener();
  }
}

export const connectionRetries = new ConnectionRetries();

/** The retry under way, or null while every request reaches the service. */
export function useConnectionRetry(): ConnectionRetry | null {
  return useSyncExternalStore(connectionRetries.subscribe, connectionRetries.current);
}

/** What the waiting views say while a request is retried. */
export function connectionRetryText({ attempt, of }: ConnectionRetry): string {
  return `Sem conexão com o servidor. Nova tentativa ${attempt} de ${of}...`;
}

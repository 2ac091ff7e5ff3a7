import { useSyncExternalStore } from 'react';

/** Attempts a request makes at most when the service cannot be reached: the first and 6 retries. */
export const MAX_ATTEMPTS = 7;

/** The request that has tried longest while the service cannot be reached. */
export interface ConnectionRetry {
  /** The attempt now waiting or under way, 2 to `MAX_ATTEMPTS`. */
  attempt: number;
  of: number;
}

/** Whether the service was out of reach at the last attempt, and when the next attempt goes. */
export interface ConnectionState {
  down: boolean;
  /** Epoch milliseconds of the next retry, or null when no request will try again by itself. */
  nextAttemptAt: number | null;
}

const REACHABLE: ConnectionState = { down: false, nextAttemptAt: null };

type Listener = () => void;

/**
 * Which requests are being retried because the connection failed, so waiting screens can say
 * so instead of spinning in silence. The service client reports; screens subscribe.
 */
class ConnectionRetries {
  private readonly attempts = new Map<number, number>();
  private readonly listeners = new Set<Listener>();
  private snapshot: ConnectionRetry | null = null;
  private connection: ConnectionState = REACHABLE;

  /**
   * Request `request` (an id of the client's) failed to connect and is sent again as `attempt`,
   * `delayMs` from now.
   */
  retrying(request: number, attempt: number, delayMs = 0): void {
    this.attempts.set(request, attempt);
    this.connection = { down: true, nextAttemptAt: Date.now() + delayMs };
    this.update(true);
  }

  /** The request has its outcome, success or failure. */
  settled(request: number): void {
    if (!this.attempts.delete(request)) return;
    // The last retry failed too: the service stays out of reach until a request gets through.
    if (this.attempts.size === 0 && this.connection.down) {
      this.connection = { down: true, nextAttemptAt: null };
      this.update(true);
      return;
    }
    this.update();
  }

  /** A request ended without reaching the service. */
  unreached(): void {
    if (this.connection.down) return;
    this.connection = { down: true, nextAttemptAt: null };
    this.update(true);
  }

  /** A request got an answer: the service can be reached. */
  reached(): void {
    if (!this.connection.down) return;
    this.connection = REACHABLE;
    this.update(true);
  }

  current = (): ConnectionRetry | null => this.snapshot;

  currentConnection = (): ConnectionState => this.connection;

  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private update(connectionChanged = false): void {
    const highest = Math.max(0, ...this.attempts.values());
    const next = highest > 0 ? { attempt: highest, of: MAX_ATTEMPTS } : null;
    if (next?.attempt === this.snapshot?.attempt && !connectionChanged) return;
    if (next?.attempt !== this.snapshot?.attempt) this.snapshot = next;
    for (const listener of this.listeners) listener();
  }
}

export const connectionRetries = new ConnectionRetries();

/** The retry under way, or null while every request reaches the service. */
export function useConnectionRetry(): ConnectionRetry | null {
  return useSyncExternalStore(connectionRetries.subscribe, connectionRetries.current);
}

/** Whether the service can be reached, as the last requests found. */
export function useConnectionState(): ConnectionState {
  return useSyncExternalStore(connectionRetries.subscribe, connectionRetries.currentConnection);
}

/** The frame's banner: "Sem conexão com o servidor. Nova tentativa em 3 s." */
export function connectionDownText({ nextAttemptAt }: ConnectionState, nowMs: number): string {
  if (nextAttemptAt === null) return 'Sem conexão com o servidor.';
  const seconds = Math.max(0, Math.ceil((nextAttemptAt - nowMs) / 1000));
  return `Sem conexão com o servidor. Nova tentativa em ${seconds} s.`;
}

/** What the waiting views say while a request is retried. */
export function connectionRetryText({ attempt, of }: ConnectionRetry): string {
  return `Sem conexão com o servidor. Nova tentativa ${attempt} de ${of}...`;
}

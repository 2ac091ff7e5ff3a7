// The splash window cannot see the main window's state: the main page tells it what the
// start-up is waiting for on a broadcast channel of the application's origin (each page runs
// in a web process of its own, and the other's storage reaches a page only once), and keeps
// the last word in storage for a splash page that opens late.

const CHANNEL_NAME = 'pdv.startup';

/** Storage key read by the splash page. */
export const STARTUP_PROGRESS_KEY = 'pdv.startup';

export interface StartupProgress {
  /** What the start-up waits for, as the operator should read it. */
  text: string;
  /** When it was written, in milliseconds since the epoch. */
  at: number;
}

let channel: BroadcastChannel | null = null;

function startupChannel(): BroadcastChannel | null {
  try {
    channel ??= typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(CHANNEL_NAME);
  } catch {
    channel = null;
  }
  return channel;
}

export function reportStartupProgress(text: string | null): void {
  const progress: StartupProgress | null = text === null ? null : { text, at: Date.now() };
  try {
    startupChannel()?.postMessage(progress);
  } catch {
    // No channel: the splash reads the storage.
  }
  try {
    if (text === null) localStorage.removeItem(STARTUP_PROGRESS_KEY);
    else localStorage.setItem(STARTUP_PROGRESS_KEY, JSON.stringify(progress));
  } catch {
    // Storage refused: the splash keeps its general text.
  }
}

/** The progress written since `since` (ms since the epoch), or null. */
export function readStartupProgress(since: number): StartupProgress | null {
  try {
    const value = JSON.parse(localStorage.getItem(STARTUP_PROGRESS_KEY) ?? 'null') as unknown;
    if (value && typeof value === 'object') {
      const { text, at } = value as Partial<StartupProgress>;
      if (typeof text === 'string' && typeof at === 'number' && at >= since) return { text, at };
    }
  } catch {
    // Unreadable: treated as nothing written.
  }
  return null;
}

/** Calls `listener` with each progress the main page reports from now on. */
export function listenToStartupProgress(listener: (progress: StartupProgress | null) => void) {
  startupChannel()?.addEventListener('message', (event: MessageEvent) => {
    const value = event.data as StartupProgress | null;
    listener(value && typeof value.text === 'string' ? value : null);
  });
}

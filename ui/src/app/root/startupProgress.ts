// The splash window cannot see the main window's state: the main page tells it what the
// start-up is waiting for through the web view's storage, which both pages share.

/** Storage key read by the splash page. */
export const STARTUP_PROGRESS_KEY = 'pdv.startup';

export interface StartupProgress {
  /** What the start-up waits for, as the operator should read it. */
  text: string;
  /** When it was written, in milliseconds since the epoch. */
  at: number;
}

export function reportStartupProgress(text: string | null): void {
  try {
    if (text === null) localStorage.removeItem(STARTUP_PROGRESS_KEY);
    else
      localStorage.setItem(
        STARTUP_PROGRESS_KEY,
        JSON.stringify({ text, at: Date.now() } satisfies StartupProgress),
      );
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

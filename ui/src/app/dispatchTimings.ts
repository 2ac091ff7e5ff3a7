import type { Middleware } from '@reduxjs/toolkit';

/** One dispatch: its action type, when it started and ended, and when the next task ran. */
export interface DispatchTiming {
  type: string;
  start: number;
  end: number;
  nextTask: number | null;
}

declare global {
  interface Window {
    /** Set to an array by a benchmark (never by the application) to collect dispatch timings. */
    __pdvDispatchTimings?: DispatchTiming[];
  }
}

/**
 * Times every dispatch (reducers and listeners) and the work that follows it before the next
 * task (the renders it causes), on the page's clock, while a benchmark has asked for it by
 * setting `window.__pdvDispatchTimings`. Otherwise it only checks that one property.
 */
export const dispatchTimingMiddleware: Middleware = () => (next) => (action) => {
  const timings = typeof window === 'undefined' ? undefined : window.__pdvDispatchTimings;
  if (!Array.isArray(timings)) return next(action);
  const type =
    typeof action === 'object' && action !== null && 'type' in action ? String(action.type) : '?';
  const start = performance.now();
  const result = next(action);
  const timing: DispatchTiming = { type, start, end: performance.now(), nextTask: null };
  timings.push(timing);
  setTimeout(() => (timing.nextTask = performance.now()), 0);
  return result;
};

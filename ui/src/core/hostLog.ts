// The support log of the host: page errors and service failures go there, so that a box
// office's call for help can be answered from the exported diagnostics. Only what the callers
// pass (operation names, failures already trimmed by safeForLog, request method and path) is
// written; a failure to write is dropped, never logged again (that would loop).
import { invoke } from '../native';

export type HostLogLevel = 'error' | 'warning' | 'info';

export function writeHostLog(level: HostLogLevel, message: string): void {
  invoke('write_log', { level, message }).catch(() => undefined);
}

/** One line for a failure as safeForLog left it: its message, code and status, if any. */
export function describeFailure(failure: unknown): string {
  if (failure === undefined) return '';
  if (typeof failure === 'string') return failure;
  if (failure instanceof Error) return `${failure.name}: ${failure.message}`;
  try {
    return JSON.stringify(failure) ?? String(failure);
  } catch {
    return String(failure);
  }
}

import type { HostArgs, HostCommand, HostResult } from './hostCommands';
import { getHostBridge } from './hostBridge';

export class HostCommandError extends Error {
  constructor(
    readonly command: HostCommand,
    message: string,
  ) {
    super(message);
    this.name = 'HostCommandError';
  }
}

function rejectionText(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

/**
 * Calls one host command. Resolves with its JSON answer; rejects with a HostCommandError
 * carrying the host's rejection text (or a notice that the page runs outside the host).
 */
export async function invoke<C extends HostCommand>(
  command: C,
  ...rest: HostArgs<C> extends Record<string, never> ? [args?: HostArgs<C>] : [args: HostArgs<C>]
): Promise<HostResult<C>> {
  const bridge = getHostBridge();
  if (!bridge) throw new HostCommandError(command, 'host bridge not available');
  const args = (rest[0] ?? {}) as Record<string, unknown>;
  try {
    return (await bridge.postMessage({ cmd: command, args })) as HostResult<C>;
  } catch (reason) {
    throw new HostCommandError(command, rejectionText(reason));
  }
}

// The message channel the host installs in the page; tests swap in a fake one.

export interface HostMessage {
  cmd: string;
  args: Record<string, unknown>;
}

export interface HostBridge {
  postMessage(message: HostMessage): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { pdv?: HostBridge } };
  }
}

let bridgeOverride: HostBridge | null = null;

/** Replaces the host channel (for tests and for running the page outside the host). */
export function setHostBridge(bridge: HostBridge | null): void {
  bridgeOverride = bridge;
}

export function getHostBridge(): HostBridge | null {
  return bridgeOverride ?? window.webkit?.messageHandlers?.pdv ?? null;
}

import type { AppStartListening } from '../listenerMiddleware';

export function registerEventListener(_startListening: AppStartListening): void {}
